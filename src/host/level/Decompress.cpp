/*
 * Unpacks one whole buffer per call, with zlib or zstd picked by the method name. Both paths size
 * the output from the expected length, describe trouble in problem and succeed only when the
 * unpacked length matches exactly. After a failure out may still hold partial or padding bytes, so
 * its content counts only when the result is true.
 */
#include "host/level/Decompress.h"

#include <zlib.h>
#include <zstd.h>

namespace host::mapjson {

namespace {

// zlib and gzip streams; windowBits 15 reads zlib, 15 + 16 reads gzip.
bool inflateBytes(const std::vector<unsigned char>& in, int windowBits, size_t expectedBytes,
                  std::vector<unsigned char>& out, std::string& problem) {
  z_stream z{};
  if (inflateInit2(&z, windowBits) != Z_OK) {
    problem = "the decompressor could not start";
    return false;
  }
  // One byte of room beyond the expected size tells "too much" from "exactly enough".
  out.assign(expectedBytes + 1, 0);
  z.next_in = const_cast<Bytef*>(in.data());
  z.avail_in = static_cast<uInt>(in.size());
  z.next_out = out.data();
  z.avail_out = static_cast<uInt>(out.size());
  // Z_FINISH asks for the whole stream in one call, as all input and all permitted room are
  // already supplied; a complete stream gives Z_STREAM_END.
  int rc = inflate(&z, Z_FINISH);
  size_t produced = out.size() - z.avail_out;
  inflateEnd(&z);
  if (rc == Z_STREAM_END) {
    out.resize(produced);
    if (produced != expectedBytes) {
      problem = "unpacks to " + std::to_string(produced) + " bytes where " + std::to_string(expectedBytes) +
                " were expected";
      return false;
    }
    return true;
  }
  // With 8 bytes expected the room is 9, so a 12-byte stream stops with 9 produced and is reported
  // as too long, not as cut off.
  if (produced > expectedBytes || (rc == Z_BUF_ERROR && z.avail_out == 0)) {
    problem = "unpacks to more than the " + std::to_string(expectedBytes) + " bytes expected";
    return false;
  }
  problem = rc == Z_DATA_ERROR ? "the compressed data is damaged" : "the compressed data ends too early";
  return false;
}

bool unzstdBytes(const std::vector<unsigned char>& in, size_t expectedBytes, std::vector<unsigned char>& out,
                 std::string& problem) {
  ZSTD_DStream* z = ZSTD_createDStream();
  if (!z) {
    problem = "the decompressor could not start";
    return false;
  }
  out.assign(expectedBytes + 1, 0);
  ZSTD_inBuffer src{in.data(), in.size(), 0};
  ZSTD_outBuffer dst{out.data(), out.size(), 0};
  size_t rc = 0;
  bool ok = true;
  // Several frames may follow each other; stop when the input is used up or the room is full.
  while (src.pos < src.size && dst.pos < dst.size) {
    rc = ZSTD_decompressStream(z, &dst, &src);
    if (ZSTD_isError(rc)) {
      problem = std::string("the compressed data is damaged (") + ZSTD_getErrorName(rc) + ")";
      ok = false;
      break;
    }
  }
  ZSTD_freeDStream(z);
  if (!ok) return false;
  // Tested before rc, because a frame stopped by a full buffer can also leave rc nonzero and would
  // be reported as ending too early.
  if (dst.pos > expectedBytes) {
    problem = "unpacks to more than the " + std::to_string(expectedBytes) + " bytes expected";
    return false;
  }
  // rc is from the last call: 0 means a frame was fully decoded and flushed. Empty input skips the
  // loop, keeps rc at 0 and is judged by length alone.
  if (rc != 0) {
    problem = "the compressed data ends too early";
    return false;
  }
  out.resize(dst.pos);
  if (dst.pos != expectedBytes) {
    problem = "unpacks to " + std::to_string(dst.pos) + " bytes where " + std::to_string(expectedBytes) +
              " were expected";
    return false;
  }
  return true;
}

}  // namespace

bool decompressTileBytes(const std::vector<unsigned char>& in, const std::string& compression, size_t expectedBytes,
                         std::vector<unsigned char>& out, std::string& problem) {
  out.clear();
  // The cast to zlib's uInt in inflateBytes would cut off a larger size.
  if (in.size() > static_cast<size_t>(UINT32_MAX)) {
    problem = "the compressed data is too large";
    return false;
  }
  if (compression == "zlib") return inflateBytes(in, 15, expectedBytes, out, problem);
  if (compression == "gzip") return inflateBytes(in, 15 + 16, expectedBytes, out, problem);
  if (compression == "zstd") return unzstdBytes(in, expectedBytes, out, problem);
  problem = "the compression '" + compression + "' is not one of zlib, gzip or zstd";
  return false;
}

}  // namespace host::mapjson
