// Links: only http and https reach the browser, and the browser gets the link as one argument.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "host/core/Log.h"
#include "host/device/Device.h"
#include "host/device/WebLink.h"

using namespace host;

namespace {

// Replaces the link opener with one that only records, so no browser starts. Echo is off and
// capture on while a test runs, because refused links are meant to log errors; TearDown restores
// both.
class WebLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log::setEcho(false);
    Log::clearCaptured();
    Log::startCapture();
    device.setLinkOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    Log::stopCapture();
    Log::setEcho(true);
  }
  Device device;
  std::vector<std::string> opened;
};

TEST_F(WebLinkTest, WebLinksAreHandedToTheOpenerAsTheyAre) {
  // Links must arrive byte for byte: the upper-case scheme and host are not normalised, and shell
  // characters in the query are allowed, since no shell reads them.
  const char* links[] = {
      "https://ridgeline.example/store?id=1&ref=menu#top",
      "http://example.com",
      "HTTPS://Example.COM/Path",
      "https://example.com:8443/a",
      "https://[2001:db8::1]:443/x",
      "https://example.com/?q=$(touch%20x);rm",
  };
  for (const char* link : links) EXPECT_TRUE(device.openUrl(link)) << link;
  EXPECT_EQ(opened, std::vector<std::string>(std::begin(links), std::end(links)));
  EXPECT_TRUE(Log::captured().empty());
}

TEST_F(WebLinkTest, AnythingElseIsRefusedWithAnErrorLine) {
  // The fixed part is 20 characters, so this link is 2120 long and otherwise well formed; its
  // length is the only reason to refuse it.
  const std::string tooLong = "https://example.com/" + std::string(2100, 'a');
  const std::string refused[] = {
      "",
      "ftp://example.com/file",
      "file:///etc/passwd",
      "javascript:alert(1)",
      "mailto:someone@example.com",
      "example.com",
      "https://",
      "https:///path",
      "https://user:pw@example.com/",
      "https://exa mple.com",
      "https://example.com/\nerror: forged line",
      "https://example.com/caf\xc3\xa9",
      "https://exa_mple.com",
      "https://example.com:80x/",
      "https://[zz::1]/",
      "--help",
      tooLong,
  };
  for (const std::string& link : refused) {
    // Each link must log exactly one line, so lines from the link before are dropped first.
    Log::clearCaptured();
    EXPECT_FALSE(device.openUrl(link)) << link;
    ASSERT_EQ(Log::captured().size(), 1u) << link;
    EXPECT_EQ(Log::captured()[0].level, LogLevel::Error);
    // Searching backwards from position 0 can only match at the start, which makes this a prefix
    // check.
    EXPECT_EQ(Log::captured()[0].text.rfind("Refused to open link", 0), 0u);
    // One of the links holds a line break followed by text that looks like a log line; written out
    // raw it would pass for a second entry.
    EXPECT_EQ(Log::captured()[0].text.find('\n'), std::string::npos) << "control characters are escaped";
  }
  EXPECT_TRUE(opened.empty());
}

// The real launcher, with a stand-in xdg-open first on PATH that records its arguments.
TEST_F(WebLinkTest, TheBrowserIsStartedWithoutAShellAndTheLinkAsOneArgument) {
  // mkdtemp replaces the X characters in place, so the pattern must be a writable array and not a
  // string literal.
  char pattern[] = "/tmp/ridgeline-link-XXXXXX";
  const std::filesystem::path dir = mkdtemp(pattern);
  const auto record = dir / "args";
  const auto marker = dir / "shell-ran";
  {
    // The inner block closes the stream before the script is run. Until then its text may not be
    // on disk, and Linux refuses to execute a file that is open for writing.
    std::ofstream script(dir / "xdg-open");
    // The script records the argument count and then the first argument, one per line.
    script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << record.string() << "'\n";
  }
  chmod((dir / "xdg-open").c_str(), 0755);
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", (dir.string() + ":" + oldPath).c_str(), 1);

  // If a shell ever read this link, the touch command would create the marker file, which is
  // checked for below.
  const std::string link = "https://example.com/?a=1&b=$(touch%20" + marker.string() + ");`id`";
  const pid_t pid = launchBrowser(link);
  // PATH is restored before the first ASSERT, which would otherwise leave it changed on failure.
  setenv("PATH", oldPath.c_str(), 1);
  ASSERT_GT(pid, 0);
  int status = 0;
  // The record file is complete only after the child has exited, so it is waited for before
  // reading.
  waitpid(pid, &status, 0);

  std::ifstream in(record);
  std::stringstream got;
  got << in.rdbuf();
  EXPECT_EQ(got.str(), "1\n" + link + "\n");
  EXPECT_FALSE(std::filesystem::exists(marker));
  std::filesystem::remove_all(dir);
}

TEST_F(WebLinkTest, AMissingBrowserLauncherIsAnErrorNotACrash) {
  const std::string oldPath = std::getenv("PATH") ? std::getenv("PATH") : "";
  setenv("PATH", "/nonexistent-ridgeline", 1);
  // The fixture's device has the recording opener, so a fresh one is needed to reach the real
  // launcher.
  Device real;
  const bool started = real.openUrl("https://example.com");
  setenv("PATH", oldPath.c_str(), 1);
  EXPECT_FALSE(started);
  EXPECT_EQ(Log::countContaining("starting xdg-open failed"), 1);
}

}  // namespace
