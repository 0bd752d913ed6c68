#include <cstdio>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Program.h"

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  app::Options options;
  std::string error;
  if (!app::parseOptions(args, options, error)) {
    std::fprintf(stderr, "ridgeline: %s\n%s", error.c_str(), app::usageText());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usageText(), stdout);
    return 0;
  }
  if (options.version) {
    std::printf("ridgeline %s\n", RIDGELINE_VERSION);
    return 0;
  }
  return app::runProgram(options);
}
