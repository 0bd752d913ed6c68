// Two processes on one data folder. The folder lock lets only one of them in; the store's own
// damage check must still never condemn a store that another process is creating at that moment.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "TestSupport.h"
#include "host/core/Log.h"
#include "host/prefs/DataDir.h"
#include "host/prefs/SqlitePrefStore.h"

using namespace host;

namespace {

int damagedFilesIn(const std::filesystem::path& dir) {
  int n = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir))
    if (entry.path().filename().string().find(".damaged-") != std::string::npos) ++n;
  return n;
}

// A child that waited out the store's busy timeout (a machine under heavy load can starve one of
// two processes that long). Not damage, and not what these tests are about.
constexpr int kLocked = 6;

// Forks `count` children that wait on one pipe and are let go together; each runs `body` and
// exits with its result (0: fine).
template <class Body>
std::vector<int> runTogether(int count, Body body) {
  int gate[2];
  if (pipe(gate) != 0) return {};
  std::vector<pid_t> children;
  for (int i = 0; i < count; ++i) {
    pid_t pid = fork();
    if (pid == 0) {
      close(gate[1]);
      char c;
      (void)!read(gate[0], &c, 1);  // returns at end of file, when the parent closes the gate
      int status = 1;
      try {
        status = body(i);
      } catch (const std::exception& e) {
        std::fprintf(stderr, "child %d: %s\n", i, e.what());
        status = std::string(e.what()).find("database is locked") != std::string::npos ? kLocked : 3;
      }
      _exit(status);
    }
    children.push_back(pid);
  }
  close(gate[0]);
  close(gate[1]);
  std::vector<int> results;
  for (pid_t pid : children) {
    int status = 0;
    waitpid(pid, &status, 0);
    results.push_back(WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
  }
  return results;
}

TEST(SharedDataFolder, TwoStoresOpenedTogetherOnAFreshFolderNeverCondemnEachOther) {
  Log::setEcho(false);
  constexpr int kTrials = 200;
  int moved = 0;
  for (int trial = 0; trial < kTrials; ++trial) {
    prefs_test::TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    auto results = runTogether(2, [&](int who) {
      SqlitePrefStore store(file);
      store.setInt("copy" + std::to_string(who), 1);
      return store.takeDamagedNotice() ? 4 : 0;
    });
    ASSERT_EQ(results.size(), 2u);
    moved += damagedFilesIn(dir.path);
    SqlitePrefStore after(file);
    for (int who = 0; who < 2; ++who) {
      if (results[who] == kLocked) continue;
      EXPECT_EQ(results[who], 0) << "trial " << trial << " copy " << who;
      EXPECT_EQ(after.getInt("copy" + std::to_string(who)), 1) << "trial " << trial << " copy " << who;
    }
  }
  EXPECT_EQ(moved, 0) << "healthy stores moved aside in " << kTrials << " trials";
  Log::setEcho(true);
}

TEST(SharedDataFolder, OnlyOneProcessHoldsTheFolderAtATime) {
  prefs_test::TempDir dir;
  constexpr int kTrials = 50;
  for (int trial = 0; trial < kTrials; ++trial) {
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    // Each child reports whether it got the lock, then holds it until every child has answered.
    auto results = runTogether(2, [&](int) {
      DataDirLock lock = DataDirLock::acquire(dir.path);
      const char verdict = lock.held() ? 'H' : lock.takenByAnother() ? 'T' : 'U';
      if (write(pipeFds[1], &verdict, 1) != 1) return 5;
      usleep(50 * 1000);
      return 0;
    });
    close(pipeFds[1]);
    std::string verdicts;
    char c;
    while (read(pipeFds[0], &c, 1) == 1) verdicts += c;
    close(pipeFds[0]);
    std::sort(verdicts.begin(), verdicts.end());
    EXPECT_EQ(verdicts, "HT") << "trial " << trial;
  }
}

TEST(SharedDataFolder, TheLockNamesItsHolderAndIsFreedWithIt) {
  prefs_test::TempDir dir;
  {
    DataDirLock first = DataDirLock::acquire(dir.path);
    ASSERT_TRUE(first.held()) << first.problem();
    DataDirLock second = DataDirLock::acquire(dir.path);  // a second holder in one process is refused too
    EXPECT_TRUE(second.takenByAnother());
    EXPECT_EQ(second.holder(), getpid());
  }
  EXPECT_TRUE(DataDirLock::acquire(dir.path).held()) << "released when its holder went away";

  // A folder where no lock file can be made is reported, not taken for a running copy.
  DataDirLock none = DataDirLock::acquire(dir.path / "missing" / "folder");
  EXPECT_FALSE(none.held());
  EXPECT_FALSE(none.takenByAnother());
  EXPECT_NE(none.problem().find("missing/folder/ridgeline.lock"), std::string::npos) << none.problem();
}

}  // namespace
