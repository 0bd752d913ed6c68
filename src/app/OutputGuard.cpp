#include "app/OutputGuard.h"

#include <sys/stat.h>

#include <optional>
#include <system_error>

#include "host/core/FileWrite.h"

namespace app {
namespace {

struct FileId {
  dev_t device;
  ino_t inode;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(const std::filesystem::path& path) {
  struct stat info {};
  if (path.empty() || ::stat(path.c_str(), &info) != 0) return std::nullopt;
  return FileId{info.st_dev, info.st_ino};
}

// The folder the file is (or would be) in.
std::optional<FileId> folderOf(const std::string& path) {
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  return idOf(parent.empty() ? std::filesystem::path(".") : parent);
}

// The names the game's own services use in the data folder, made or not yet: the progress store
// with its journal files and the copies of damaged ones, the lock, the device id, the analytics log,
// the ad settings.
bool isServiceFileName(const std::string& path) {
  const std::string name = std::filesystem::path(path).filename().string();
  for (const char* own : {"ridgeline.lock", "device_id", "analytics.jsonl", "ads.json"})
    if (name == own) return true;
  return name.rfind("prefs.sqlite", 0) == 0;
}

}  // namespace

std::string checkOutputs(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                         const std::filesystem::path& dataDir) {
  const std::optional<FileId> dataFolder = idOf(dataDir);
  // A link or hard link elsewhere to one of the game's files counts as that file.
  std::vector<std::pair<FileId, std::string>> dataFiles;
  std::error_code ec;
  if (dataFolder)
    for (const auto& entry : std::filesystem::directory_iterator(dataDir, ec))
      if (isServiceFileName(entry.path().string()))
        if (auto id = idOf(entry.path())) dataFiles.emplace_back(*id, entry.path().filename().string());

  std::vector<std::pair<FileId, const NamedFile*>> written;
  for (const NamedFile& out : outputs) {
    if (out.path.empty()) continue;
    const std::string where = "cannot write " + out.what + " " + out.path + ": ";
    if (std::string why = host::outputKindProblem(out.path); !why.empty()) return where + why;
    if (dataFolder && folderOf(out.path) == dataFolder && isServiceFileName(out.path))
      return where + "it is a file of the data folder " + dataDir.string() + ", which only the game writes";
    const std::optional<FileId> id = idOf(out.path);
    if (!id) continue;  // a new file: it cannot be any of the others
    for (const NamedFile& in : inputs)
      if (idOf(in.path) == id) return where + "it is the same file as " + in.what + " " + in.path;
    for (const auto& [other, name] : dataFiles)
      if (other == *id) return where + "it is the same file as " + name + " of the data folder " + dataDir.string();
    for (const auto& [other, named] : written)
      if (other == *id) return where + "it is the same file as " + named->what + " " + named->path;
    written.emplace_back(*id, &out);
  }
  // Two new files under one name are one file too.
  for (size_t i = 0; i < outputs.size(); ++i)
    for (size_t j = i + 1; j < outputs.size(); ++j)
      if (!outputs[i].path.empty() && std::filesystem::weakly_canonical(outputs[i].path, ec) ==
                                          std::filesystem::weakly_canonical(outputs[j].path, ec))
        return "cannot write " + outputs[j].what + " " + outputs[j].path + ": it is the same file as " +
               outputs[i].what + " " + outputs[i].path;
  return "";
}

}  // namespace app
