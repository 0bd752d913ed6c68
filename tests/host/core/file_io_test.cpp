// Files read and written from outside: only regular files, never more than a cap, never a wait on
// a pipe, and a file replaced whole or not at all.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "host/core/FileRead.h"
#include "host/core/FileWrite.h"
#include "support/Scratch.h"

namespace {

using host::readWholeFile;

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(FileRead, OnlyRegularFilesUpToTheCapAreRead) {
  test::TempDir dir("read");
  const auto fifo = dir.path / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  std::ofstream(dir.path / "ten.txt") << "0123456789";
  const struct {
    std::string path;
    std::size_t cap;
    const char* problem;  // nullptr: read
  } cases[] = {
      {(dir.path / "ten.txt").string(), 10, nullptr},  // exactly at the cap
      {(dir.path / "ten.txt").string(), 9, "it is larger than 9 bytes"},
      {(dir.path / "none.txt").string(), 10, "file not found"},
      {dir.path.string(), 10, "it is a folder, not a file"},
      {"/", 10, "it is a folder, not a file"},
      {fifo.string(), 10, "it is a pipe, not a regular file"},  // at once, with no writer
      {"/dev/zero", std::size_t{64} << 20, "it is a device, not a regular file"},
      {"/proc/self/mem", 10, "it cannot be read (Input/output error)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string text = "old", problem;
    EXPECT_EQ(readWholeFile(c.path, c.cap, text, problem), c.problem == nullptr);
    EXPECT_EQ(problem, c.problem ? c.problem : "");
    EXPECT_EQ(text, c.problem ? "" : "0123456789");
  }
}

TEST(FileRead, AFileOfUnknownSizeStopsAtTheCap) {
  // Files under /proc say their size is 0; the read still ends at the cap.
  std::string text, problem;
  ASSERT_TRUE(readWholeFile("/proc/self/status", std::size_t{64} << 10, text, problem)) << problem;
  EXPECT_NE(text.find("Name:"), std::string::npos);
  EXPECT_FALSE(readWholeFile("/proc/self/status", 16, text, problem));
  EXPECT_EQ(problem, "it is larger than 16 bytes");
  EXPECT_TRUE(text.empty());
}

TEST(FileWrite, OutputsMustBeRegularFilesAndNeverBlock) {
  test::TempDir dir("write");
  const auto fifo = dir.path / "pipe";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(host::outputKindProblem(fifo.string()), "it is a pipe, not a regular file");
  EXPECT_EQ(host::outputKindProblem(dir.path.string()), "it is a folder, not a file");
  EXPECT_EQ(host::outputKindProblem("/dev/null"), "it is a device, not a regular file");
  EXPECT_EQ(host::outputKindProblem((dir.path / "new.csv").string()), "");
  std::string problem;
  EXPECT_EQ(host::openOutputFile(fifo.string(), O_APPEND, true, problem), -1);
  EXPECT_EQ(problem, "it is a pipe, not a regular file");
  // A data-folder file that is a link is never written through.
  std::ofstream(dir.path / "store") << "progress";
  std::filesystem::create_symlink(dir.path / "store", dir.path / "log");
  EXPECT_EQ(host::openOutputFile((dir.path / "log").string(), O_APPEND, false, problem), -1);
  EXPECT_EQ(problem, "it is a symbolic link");
  EXPECT_EQ(readAll(dir.path / "store"), "progress");
}

TEST(FileWrite, AReplacedFileIsWholeOrUntouched) {
  test::TempDir dir("write");
  const auto target = dir.path / "shot.png";
  std::ofstream(target) << "old picture";
  // A link planted at the old shared name pattern is of no use: the fresh name is new each time.
  std::string problem;
  {
    host::ReplacingFile file(target.string());
    ASSERT_TRUE(file.open(problem)) << problem;
    EXPECT_NE(file.path(), target.string());
    EXPECT_EQ(std::filesystem::path(file.path()).parent_path(), dir.path) << "beside its target";
    ASSERT_EQ(::write(file.fd(), "half", 4), 4);
  }  // dropped: a failed write
  EXPECT_EQ(readAll(target), "old picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1) << "no partial file is left";

  host::ReplacingFile file(target.string());
  ASSERT_TRUE(file.open(problem)) << problem;
  ASSERT_EQ(::write(file.fd(), "new picture", 11), 11);
  ASSERT_TRUE(file.commit(problem)) << problem;
  EXPECT_EQ(readAll(target), "new picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path), {}), 1);
}

}  // namespace
