#pragma once
// Writing files the game did not make itself safely: outputs named on the command line and the
// files of the data folder.
//
// An output is only ever a regular file: a pipe would block the game for good, a device or a
// folder is never what was meant. A whole file that must not be seen half-written (a screenshot)
// is written under an exclusive, unpredictable name beside its target and renamed into place, so a
// link planted at a guessable name redirects nothing and a failed write leaves no partial file.
#include <string>

namespace host {

// Why `path` cannot be an output file, "" when it can be one: it does not exist yet, or it is a
// regular file (through links). Nothing is opened, so this never blocks.
std::string outputKindProblem(const std::string& path);

// Opens `path` for writing with `flags` (O_TRUNC or O_APPEND, say; O_CREAT is added), refusing at
// once anything that is not a regular file. `followLinks` false refuses a link at `path` itself,
// for files of the data folder, where a link could point another file's writes at the progress.
// Returns the descriptor (close-on-exec, blocking), or -1 with `problem` set.
int openOutputFile(const std::string& path, int flags, bool followLinks, std::string& problem);

// A file being written beside `target` under a fresh name, which becomes `target` on commit().
// Dropped without commit() (a failed write), the fresh file is removed.
class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target) : target_(std::move(target)) {}
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;
  ~ReplacingFile();

  // Makes the fresh file (mode of the target it replaces, else 0644); false with `problem` set.
  bool open(std::string& problem);
  // The fresh file's path and descriptor, to write through.
  const std::string& path() const { return temporary_; }
  int fd() const { return fd_; }
  // Flushes the fresh file to disk and renames it over the target.
  bool commit(std::string& problem);

 private:
  std::string target_;
  std::string temporary_;
  int fd_ = -1;
};

}  // namespace host
