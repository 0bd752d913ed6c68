// WAV reading: the sample encodings the synthesiser or an editor may write, and damaged headers.
#include "host/audio/WavFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace host {
namespace {

// The defaults describe a valid mono 16-bit file at 8000 Hz, so each test case names just the
// fields it varies or breaks.
struct Header {
  std::uint16_t format = 1;
  std::uint16_t channels = 1;
  std::uint32_t rate = 8000;
  std::uint16_t bits = 16;
  int blockAlign = -1;  // -1: the right one
  bool extensible = false;
  bool withData = true;
};

// Appends the low `bytes` bytes of v, least significant first as RIFF stores numbers: put(out, 40,
// 4) gives 28 00 00 00 in hex. Higher bytes are dropped without notice, so the caller picks a
// width that fits.
void put(std::vector<std::uint8_t>& out, std::uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
// Copies exactly four characters and no terminator, so shorter ids need their padding space, as in
// "fmt ".
void tag(std::vector<std::uint8_t>& out, const char* t) { out.insert(out.end(), t, t + 4); }

// A WAV image with a "LIST" chunk before the format, as editors write, and the given sample bytes.
std::vector<std::uint8_t> wav(const Header& h, const std::vector<std::uint8_t>& data, std::uint32_t claimedDataSize = 0) {
  std::vector<std::uint8_t> out;
  tag(out, "RIFF");
  put(out, 0, 4);  // readers must not trust the RIFF size
  tag(out, "WAVE");
  tag(out, "LIST");
  // The size counts the three text bytes but not the pad byte. A reader that steps 3 instead of 4
  // lands on the pad and misses the format chunk.
  put(out, 3, 4);
  out.insert(out.end(), {'a', 'b', 'c', 0});  // odd size, padded
  tag(out, "fmt ");
  // The long form is the 16 plain bytes plus the 24 written in the extensible branch below: 2 + 2
  // + 4 + 2 + 14.
  put(out, h.extensible ? 40 : 16, 4);
  put(out, h.extensible ? 0xFFFE : h.format, 2);
  put(out, h.channels, 2);
  put(out, h.rate, 4);
  put(out, h.rate * h.channels * h.bits / 8, 4);
  // Zero is a value a test can ask for, so the sentinel is negative. By default stereo 16-bit
  // gives 2 * 16 / 8 = 4 bytes per frame.
  put(out, static_cast<std::uint32_t>(h.blockAlign >= 0 ? h.blockAlign : h.channels * h.bits / 8), 2);
  put(out, h.bits, 2);
  if (h.extensible) {
    put(out, 22, 2);
    put(out, h.bits, 2);
    put(out, 0, 4);
    put(out, h.format, 2);  // sub-format id starts with the plain format code
    // Fills the 16-byte sub-format id with zeros after its two-byte code, so a parser that
    // compared the full standard id would refuse this image.
    out.insert(out.end(), 14, 0);
  }
  if (h.withData) {
    tag(out, "data");
    // A claimed size of 0 means the real size. Other values let the header promise more than the
    // bytes that follow.
    put(out, claimedDataSize ? claimedDataSize : static_cast<std::uint32_t>(data.size()), 4);
    out.insert(out.end(), data.begin(), data.end());
  }
  return out;
}

// The bytes keep the host's own order, which matches the file format on a little-endian machine.
std::vector<std::uint8_t> floatBytes(float f) {
  std::vector<std::uint8_t> b(4);
  std::memcpy(b.data(), &f, 4);
  return b;
}
std::vector<std::uint8_t> doubleBytes(double d) {
  std::vector<std::uint8_t> b(8);
  std::memcpy(b.data(), &d, 8);
  return b;
}

// Each case holds a single mono sample. 8-bit samples are unsigned around 128, so 0xC0 becomes
// (192 - 128) * 256 = 0x4000; 24-bit and 32-bit ones keep their top two bytes. The float results
// fit a scale of 32767 rounded to nearest: 0.5 gives 16383.5, hence 16384, and -3 is clipped to
// -1, hence -32767.
TEST(Wav, DecodesEverySupportedEncodingTo16Bits) {
  struct Case {
    const char* name;
    Header header;
    std::vector<std::uint8_t> oneSample;
    std::int16_t expected;
  };
  const Case cases[] = {
      {"8-bit", {.bits = 8}, {0xC0}, 0x4000},
      {"16-bit", {.bits = 16}, {0x34, 0x92}, static_cast<std::int16_t>(0x9234)},
      {"24-bit", {.bits = 24}, {0xFF, 0x00, 0x40}, 0x4000},
      {"32-bit", {.bits = 32}, {0, 0, 0x00, 0xC0}, static_cast<std::int16_t>(0xC000)},
      {"float", {.format = 3, .bits = 32}, floatBytes(0.5f), 16384},
      {"float clipped", {.format = 3, .bits = 32}, floatBytes(-3.0f), -32767},
      {"double", {.format = 3, .bits = 64}, doubleBytes(-0.5), -16384},
      {"extensible 16-bit", {.bits = 16, .extensible = true}, {0x00, 0x10}, 0x1000},
  };
  for (const Case& c : cases) {
    auto bytes = wav(c.header, c.oneSample);
    WavData data;
    std::string error;
    ASSERT_TRUE(parseWav(bytes.data(), bytes.size(), data, error, true)) << c.name << ": " << error;
    // Stops the test before samples[0] is read from an empty vector.
    ASSERT_EQ(data.samples.size(), 1u) << c.name;
    EXPECT_EQ(data.samples[0], c.expected) << c.name;
    EXPECT_EQ(data.frames, 1) << c.name;
  }
}

TEST(Wav, RefusesDamagedOrUnsupportedFiles) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  std::vector<std::uint8_t> twoSamples = {1, 0, 2, 0};
  const Case cases[] = {
      {"not RIFF", {'R', 'I', 'F', 'X', 0, 0, 0, 0, 'W', 'A', 'V', 'E'}, "not a WAV file"},
      {"too short", {'R', 'I', 'F', 'F'}, "not a WAV file"},
      {"no format", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'd', 'a', 't', 'a', 0, 0, 0, 0}, "no format chunk"},
      {"compressed", wav({.format = 2, .bits = 4}, twoSamples), "unsupported sample format (format code 2, 4 bits)"},
      {"12-bit", wav({.bits = 12}, twoSamples), "unsupported sample format"},
      {"no channels", wav({.channels = 0}, twoSamples), "unsupported channel count 0"},
      {"zero rate", wav({.rate = 0}, twoSamples), "unsupported sample rate 0"},
      {"wrong block size", wav({.blockAlign = 3}, twoSamples), "inconsistent block size 3 (expected 2)"},
      {"no data", wav({.withData = false}, {}), "no data chunk"},
      {"empty data", wav({}, {}), "holds no samples"},
  };
  for (const Case& c : cases) {
    WavData data;
    std::string error;
    EXPECT_FALSE(parseWav(c.bytes.data(), c.bytes.size(), data, error, true)) << c.name;
    // Matches part of the message, so a case may give only its beginning, as the 12-bit one does.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": got '" << error << "'";
  }
}

TEST(Wav, KeepsWhatATruncatedFileHolds) {
  // Nine data bytes at 2 channels * 2 bytes make two whole frames, and the ninth byte is dropped.
  // The claimed size is the largest 32-bit value, so the length has to come from the bytes
  // present.
  auto bytes = wav({.channels = 2}, {1, 0, 2, 0, 3, 0, 4, 0, 5}, 0xFFFFFFFF);  // the header was never finished
  WavData data;
  std::string error;
  ASSERT_TRUE(parseWav(bytes.data(), bytes.size(), data, error, false)) << error;
  EXPECT_TRUE(data.truncated);
  EXPECT_EQ(data.frames, 2);  // whole frames only
  EXPECT_TRUE(data.samples.empty());  // not decoded when not asked
}

TEST(Wav, WrittenFilesReadBack) {
  // Both 16-bit extremes must survive unchanged, which rules out a detour through the float scale,
  // where -32768 would be clipped. Six samples over two channels are three frames.
  std::vector<std::int16_t> samples = {0, 1000, -1000, 32767, -32768, 7};
  auto bytes = encodeWav16(22050, 2, samples);
  WavData data;
  std::string error;
  ASSERT_TRUE(parseWav(bytes.data(), bytes.size(), data, error, true)) << error;
  EXPECT_EQ(data.sampleRate, 22050);
  EXPECT_EQ(data.channels, 2);
  EXPECT_EQ(data.frames, 3);
  EXPECT_EQ(data.samples, samples);
}

}  // namespace
}  // namespace host
