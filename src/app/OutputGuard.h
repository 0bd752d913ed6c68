#pragma once
// The files a run writes (--trace, --record, --screenshot, --render-map's picture) are checked
// before anything is written: each must be a regular file or not exist yet, none may be the same
// file as something the run reads (the input script, the map) or as another output, and none may
// be a file of the data folder (made or still to be made by the game), which only the game writes.
#include <filesystem>
#include <string>
#include <vector>

namespace app {

struct NamedFile {
  std::string what;  // "the trace file", "the input script", "the map" ...
  std::string path;
};

// "" when every output may be written, else one line naming the output, its file and why.
// Files are compared by device and inode, so another name, a link or a hard link is still found.
std::string checkOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                         const std::filesystem::path& dataDir);

}  // namespace app
