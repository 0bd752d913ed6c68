#pragma once
// Running the real program in-process as the command line would, for the checks of tests/app.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"

namespace apptest {

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// The program with `args` and its saved progress in `dataDir`; returns its exit status.
inline int run(std::vector<std::string> args, const std::filesystem::path& dataDir) {
  args.push_back("--data-dir");
  args.push_back(dataDir.string());
  app::Options o;
  std::string error;
  EXPECT_TRUE(app::parseOptions(args, o, error)) << error;
  return app::runProgram(o);
}

}  // namespace apptest
