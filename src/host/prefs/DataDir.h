#pragma once
// The folder for saved progress and the other per-user files (device id, analytics log, ad
// settings override).
#include <filesystem>

namespace host {

// `overridePath` when the program got --data-dir, otherwise the platform's per-user data folder
// (on Linux ~/.local/share/Ridgeline/ridgeline/). The folder is created when missing. A folder that
// cannot be made is logged and still returned: each service then reports its own failure to use it.
std::filesystem::path dataDirectory(const std::filesystem::path& overridePath = {});

}  // namespace host
