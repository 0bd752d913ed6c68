// No lost progress: a writer killed at a random moment never loses a value it acknowledged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "TestSupport.h"
#include "host/core/Log.h"
#include "host/prefs/SqlitePrefStore.h"

using namespace host;

namespace {

constexpr int kWrites = 5000;
constexpr int kRuns = 50;

// The child writes 1..kWrites under one key and reports each value on the pipe once setInt has
// returned; it never gets to finish, the parent kills it first.
[[noreturn]] void writeUntilKilled(const std::filesystem::path& file, int ackFd) {
  SqlitePrefStore store(file);
  for (int value = 1; value <= kWrites; ++value) {
    store.setInt("progress", value);
    store.setString("progressText", std::to_string(value));
    if (write(ackFd, &value, sizeof value) != sizeof value) _exit(3);
  }
  _exit(0);
}

TEST(PrefStoreDurability, AcknowledgedValuesSurviveSigkillAtAnyMoment) {
  Log::setEcho(false);
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> killAfter(0, kWrites);

  for (int run = 0; run < kRuns; ++run) {
    SCOPED_TRACE("run " + std::to_string(run));
    prefs_test::TempDir dir;
    const auto file = dir.path / "prefs.sqlite";
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const int acksBeforeKill = killAfter(random);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      writeUntilKilled(file, fds[1]);
    }
    close(fds[1]);

    int lastAck = 0;
    int value = 0;
    if (acksBeforeKill == 0) kill(child, SIGKILL);
    // Acks written before the kill are still in the pipe: drain it to the end.
    while (read(fds[0], &value, sizeof value) == sizeof value) {
      lastAck = value;
      if (value == acksBeforeKill) kill(child, SIGKILL);
    }
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);

    SqlitePrefStore store(file);
    EXPECT_FALSE(store.takeDamagedNotice());
    const int stored = store.getInt("progress");
    // At most one write can have landed after the last ack.
    EXPECT_GE(stored, lastAck);
    EXPECT_LE(stored, lastAck + 1);
    const std::string text = store.getString("progressText");
    EXPECT_TRUE(text == std::to_string(stored) || text == std::to_string(stored - 1) || (stored == 0 && text.empty()))
        << "text " << text << " int " << stored;
  }
  Log::setEcho(true);
}

}  // namespace
