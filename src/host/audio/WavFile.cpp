#include "host/audio/WavFile.h"

#include "host/core/FileRead.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace host {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatFloat = 3;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr std::uint32_t kMaxSampleRate = 384000;

std::uint16_t u16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }
std::uint32_t u32(const std::uint8_t* p) {
  // Each byte is widened to unsigned before its shift: a top byte of 128 or more shifted by 24 as
  // an int would not fit. Going byte by byte also allows any alignment.
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
// Little-endian writes into a buffer sized beforehand (no growth while writing).
std::uint8_t* put16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  return p + 2;
}
std::uint8_t* put32(std::uint8_t* p, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
  return p + 4;
}
std::uint8_t* putTag(std::uint8_t* p, const char* tag) {
  std::memcpy(p, tag, 4);
  return p + 4;
}

// Scaling by 32767 keeps both ends in range: 1.0 gives 32767, -1.0 gives -32767, and 0.5 gives
// 16384 after rounding. NaN has to go first, because clamp would pass it on to lround, which has
// no defined result for it.
std::int16_t floatTo16(double v) {
  if (!(v == v)) return 0;  // NaN
  v = std::clamp(v, -1.0, 1.0);
  return static_cast<std::int16_t>(std::lround(v * 32767.0));
}

// One sample of the given encoding as 16 bits.
std::int16_t decodeSample(const std::uint8_t* p, bool isFloat, int bits) {
  if (isFloat) {
    if (bits == 32) {
      float f;
      std::memcpy(&f, p, 4);
      return floatTo16(f);
    }
    double d;
    std::memcpy(&d, p, 8);
    return floatTo16(d);
  }
  switch (bits) {
    // 8-bit samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes 0 and 255
    // becomes 32512.
    case 8: return static_cast<std::int16_t>((p[0] - 128) * 256);
    case 16: return static_cast<std::int16_t>(u16(p));
    case 24: return static_cast<std::int16_t>(u16(p + 1));  // the top 16 of 24 bits
    default: return static_cast<std::int16_t>(u16(p + 2));  // 32: the top 16 bits
  }
}

}  // namespace

// Resets out first, so nothing of an earlier parse survives; after a failure it may be partly
// filled. Without decodeSamples the rate, channels and frame count are still set and samples stays
// empty.
bool parseWav(const std::uint8_t* bytes, std::size_t size, WavData& out, std::string& error, bool decodeSamples) {
  out = WavData{};
  // The size test comes first so that the comparisons stay inside the buffer. The length stored in
  // the RIFF header is not consulted; size alone sets the limits.
  if (size < 12 || std::memcmp(bytes, "RIFF", 4) != 0 || std::memcmp(bytes + 8, "WAVE", 4) != 0) {
    error = "not a WAV file (no RIFF/WAVE header)";
    return false;
  }
  bool haveFormat = false;
  std::uint16_t format = 0, channels = 0, blockAlign = 0, bits = 0;
  std::uint32_t rate = 0;
  const std::uint8_t* data = nullptr;
  std::size_t dataSize = 0;
  std::size_t pos = 12;
  // A chunk needs its 8-byte header in full; fewer trailing bytes end the walk. pos never exceeds
  // size, so the subtraction for available cannot wrap.
  while (pos + 8 <= size) {
    const std::uint8_t* chunk = bytes + pos;
    std::uint32_t chunkSize = u32(chunk + 4);
    std::size_t bodyStart = pos + 8;
    std::size_t available = size - bodyStart;
    if (std::memcmp(chunk, "fmt ", 4) == 0) {
      // Both the claimed size and the bytes really present must cover the 16 bytes read below.
      if (chunkSize < 16 || available < 16) {
        error = "the format chunk is too short";
        return false;
      }
      const std::uint8_t* f = bytes + bodyStart;
      format = u16(f);
      channels = u16(f + 2);
      rate = u32(f + 4);
      blockAlign = u16(f + 12);
      bits = u16(f + 14);
      if (format == kFormatExtensible) {
        if (chunkSize < 40 || available < 40) {
          error = "the extensible format chunk is too short";
          return false;
        }
        format = u16(f + 24);  // the first two bytes of the sub-format id are the plain format code
      }
      haveFormat = true;
    } else if (std::memcmp(chunk, "data", 4) == 0) {
      data = bytes + bodyStart;
      dataSize = chunkSize;
      if (dataSize > available) {
        // A chunk claiming 1000 bytes with 600 left is read as 600.
        dataSize = available;
        out.truncated = true;
      }
      // If the samples come before the format chunk, the walk goes on to look for it, with data
      // and dataSize already remembered.
      if (haveFormat) break;  // anything after the samples is of no use to us
    }
    std::size_t advance = static_cast<std::size_t>(chunkSize) + (chunkSize & 1u);  // chunks are padded to even sizes
    // Comparing with what is left, before moving, is what keeps pos within size. A chunk of 5
    // bytes advances by 6.
    if (advance > available) break;
    pos = bodyStart + advance;
  }
  if (!haveFormat) {
    error = "no format chunk";
    return false;
  }
  bool isFloat = format == kFormatFloat;
  bool bitsOk = isFloat ? (bits == 32 || bits == 64) : (bits == 8 || bits == 16 || bits == 24 || bits == 32);
  if ((format != kFormatPcm && !isFloat) || !bitsOk) {
    error = "unsupported sample format (format code " + std::to_string(format) + ", " + std::to_string(bits) +
            " bits); use 8/16/24/32-bit PCM or 32/64-bit float";
    return false;
  }
  if (channels < 1 || channels > kMaxChannels) {
    error = "unsupported channel count " + std::to_string(channels) + " (1 to 8)";
    return false;
  }
  if (rate < 1 || rate > kMaxSampleRate) {
    error = "unsupported sample rate " + std::to_string(rate);
    return false;
  }
  int frameBytes = channels * (bits / 8);
  // Samples are decoded at a stride of bits / 8, so frames with padding must be refused: 24-bit
  // stereo has to say 6 bytes, and 8 would put every later sample out of step.
  if (blockAlign != frameBytes) {
    error = "inconsistent block size " + std::to_string(blockAlign) + " (expected " + std::to_string(frameBytes) + ")";
    return false;
  }
  if (!data) {
    error = "no data chunk";
    return false;
  }
  out.sampleRate = static_cast<int>(rate);
  out.channels = channels;
  // The division drops an incomplete last frame: 10 bytes at 4 per frame give 2 frames. Decoding
  // therefore stays within dataSize, even for cut-off data.
  out.frames = static_cast<std::int64_t>(dataSize / static_cast<std::size_t>(frameBytes));
  if (out.frames == 0) {
    error = "the file holds no samples";
    return false;
  }
  if (decodeSamples) {
    std::size_t count = static_cast<std::size_t>(out.frames) * channels;
    out.samples.resize(count);
    int sampleBytes = bits / 8;
    for (std::size_t i = 0; i < count; ++i) out.samples[i] = decodeSample(data + i * sampleBytes, isFloat, bits);
  }
  return true;
}

bool readWavFile(const std::string& path, WavData& out, std::string& error, bool decodeSamples) {
  std::vector<std::uint8_t> bytes;
  if (!readWholeFile(path, file_cap::kSound, bytes, error)) return false;
  return parseWav(bytes.data(), bytes.size(), out, error, decodeSamples);
}

// Sizes the buffer once, then lets each put call return the position for the next, so the order of
// the calls is the file layout. The header calls must add up to kHeaderBytes.
std::vector<std::uint8_t> encodeWav16(int sampleRate, int channels, const std::vector<std::int16_t>& samples) {
  constexpr std::size_t kHeaderBytes = 44;
  const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  std::vector<std::uint8_t> out(kHeaderBytes + dataBytes);
  std::uint8_t* p = out.data();
  p = putTag(p, "RIFF");
  // The RIFF size leaves out its own 8-byte header: 44 - 8 = 36. For 100 stereo frames dataBytes
  // is 400, this field 436 and the whole image 444 bytes.
  p = put32(p, 36 + dataBytes);
  p = putTag(p, "WAVE");
  p = putTag(p, "fmt ");
  p = put32(p, 16);  // size of the format chunk
  p = put16(p, kFormatPcm);
  p = put16(p, static_cast<std::uint16_t>(channels));
  p = put32(p, static_cast<std::uint32_t>(sampleRate));
  p = put32(p, static_cast<std::uint32_t>(sampleRate * channels * 2));  // bytes per second
  p = put16(p, static_cast<std::uint16_t>(channels * 2));                // bytes per frame
  p = put16(p, 16);                                                      // bits per sample
  p = putTag(p, "data");
  p = put32(p, dataBytes);
  for (std::int16_t s : samples) p = put16(p, static_cast<std::uint16_t>(s));
  return out;
}

bool writeWav16(const std::string& path, int sampleRate, int channels, const std::vector<std::int16_t>& samples,
                std::string* error) {
  const std::vector<std::uint8_t> bytes = encodeWav16(sampleRate, channels, samples);
  const std::filesystem::path target(path);
  std::error_code ec;
  // The result is not checked here: if the folder could not be made, opening the temporary file
  // fails and reports it.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // Written beside the target and renamed over it: a failed write never leaves a half file that
  // looks complete (and up to date, to a build).
  const std::string temporary = path + ".part";
  {
    // The stream lives in its own block so that it is flushed and closed before the rename.
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::filesystem::remove(temporary, ec);
      if (error) *error = "cannot write the file";
      return false;
    }
  }
  std::filesystem::rename(temporary, target, ec);
  if (ec) {
    if (error) *error = "cannot write the file (" + ec.message() + ")";
    std::error_code ignored;
    std::filesystem::remove(temporary, ignored);
    return false;
  }
  return true;
}

}  // namespace host
