#pragma once
// The one way the game reads a whole file from disk: maps, tilesets, templates, pictures, sounds,
// prefabs, scenes, input scripts and settings all come through here.
//
// Only a regular file is read. A folder, a device (/dev/zero), a pipe or a socket is refused at
// once, before a single byte is read, so nothing can hang on a FIFO or grow without end. Every kind
// of file has a size cap, checked against the size on disk and again while reading (a file that
// grows, or one whose size the system does not know, such as those under /proc), so a read never
// holds more than its cap. A read error is reported, never thrown.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Caps by kind: far above any file the game ships, far below what would hurt.
namespace file_cap {
inline constexpr std::size_t kMap = std::size_t{64} << 20;  // maps, tilesets, templates
inline constexpr std::size_t kPicture = std::size_t{64} << 20;
inline constexpr std::size_t kSound = std::size_t{256} << 20;
inline constexpr std::size_t kData = std::size_t{16} << 20;  // prefabs, scenes, controllers, settings
inline constexpr std::size_t kInputScript = std::size_t{16} << 20;
inline constexpr std::size_t kSmall = std::size_t{64} << 10;  // one-line files such as the device id
}  // namespace file_cap

// Reads the whole of `path` into `out`. On failure returns false with `problem` saying why in a
// few words ("it is a folder, not a file", "it is larger than 64 MiB"), for the caller to put
// after the file's name; `out` is then empty.
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::string& out, std::string& problem);
bool readWholeFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& out, std::string& problem);

// Why a file of this kind (st_mode) is not read or written: "it is a folder, not a file", "it is a
// pipe, not a regular file" ...
std::string notRegularFileProblem(unsigned mode);

// "64 MiB", "512 KiB", "300 bytes": a cap as the messages above say it.
std::string byteSizeText(std::size_t bytes);

}  // namespace host
