#pragma once
// Where the program reads its assets from. An installed copy finds them beside itself, in
// <prefix>/share/ridgeline/assets (the committed assets and the generated sounds together),
// wherever the prefix is; a copy run from its build folder reads the source tree's assets and the
// build's generated ones. RIDGELINE_ASSETS names another assets folder for either.
#include <string>
#include <vector>

namespace app {

// The resource roots, the main assets folder first.
std::vector<std::string> assetFolders();

}  // namespace app
