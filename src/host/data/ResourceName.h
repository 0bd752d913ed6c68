#pragma once
// Resource names that data files write (prefab references, map object types) are names inside the
// game's assets, never file-system paths: letters, digits, spaces, '_' and '-', with '/' between
// name parts. A reference may end in a file ending ("levels/a.tmj"); a map object type may not.
// Anything else (a '..' part, a leading '/', a backslash, control characters) is refused, so a
// level file cannot make the loader read files outside the asset folders.
#include <string_view>

namespace host {

enum class NameKind { TypeName, Reference };

// nullptr when the name is acceptable; otherwise what is wrong with it.
const char* checkResourceName(std::string_view name, NameKind kind);

}  // namespace host
