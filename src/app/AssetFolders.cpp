#include "app/AssetFolders.h"

#include <cstdlib>
#include <filesystem>

namespace app {
namespace {
namespace fs = std::filesystem;

// <prefix>/share/ridgeline/assets for a program in <prefix>/bin, when that folder holds a project.
std::string installedAssets() {
  std::error_code ec;
  const fs::path self = fs::read_symlink("/proc/self/exe", ec);
  if (ec) return {};
  const fs::path assets = self.parent_path().parent_path() / "share" / "ridgeline" / "assets";
  return fs::is_regular_file(assets / "project.json", ec) ? assets.lexically_normal().string() : std::string();
}
}  // namespace

std::vector<std::string> assetFolders() {
  if (const char* env = std::getenv("RIDGELINE_ASSETS"); env && *env) return {env, RIDGELINE_BUILD_ASSETS};
  if (std::string installed = installedAssets(); !installed.empty()) return {installed};
  return {RIDGELINE_SOURCE_ASSETS, RIDGELINE_BUILD_ASSETS};
}

}  // namespace app
