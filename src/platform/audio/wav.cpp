/*
 * Reads WAV data from a file or from memory, either just its format and length or all its samples
 * turned into 16-bit integers. Both ways first walk the chunks to check the format and find where
 * the samples lie; reading samples then seeks back there and converts them. Problems travel as
 * text: the helpers return an empty string for success, and a result without a format carries the
 * reason in its error.
 */
#include "platform/audio/wav.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace engine::audio {
namespace {

constexpr std::uint16_t kFormatPcm = 1, kFormatFloat = 3, kFormatExtensible = 0xFFFE;
constexpr std::size_t kPlainFmtBytes = 16, kExtensibleFmtBytes = 40;
constexpr std::size_t kSubFormatOffset = 24;  // in an extensible "fmt " chunk

// Put together byte by byte, so neither the machine's byte order nor alignment matters: 0x44 0xAC
// gives 0xAC44, or 44100.
std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t le32(const unsigned char* p) {
  // Widened before shifting, because a top byte of 0x80 or more shifted by 24 would not fit a
  // signed int.
  return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
         static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

struct ChunkHeader {
  std::array<char, 4> id{};
  std::uint32_t size = 0;
  // Compares exactly four characters, so `name` needs its padding, as in "fmt ".
  bool is(const char* name) const { return std::memcmp(id.data(), name, 4) == 0; }
};

bool readChunkHeader(std::istream& in, ChunkHeader& out) {
  unsigned char raw[8];
  // Also false when fewer than eight bytes are left, so stray bytes at the end close the chunk
  // walk without an error of their own.
  if (!in.read(reinterpret_cast<char*>(raw), sizeof raw)) return false;
  std::memcpy(out.id.data(), raw, 4);
  out.size = le32(raw + 4);
  return true;
}

// Checks one "fmt " chunk and fills the format fields; empty when good.
std::string parseFmt(const unsigned char* fmt, std::size_t size, WavFormat& out) {
  if (size < kPlainFmtBytes) return "its \"fmt \" chunk is too short";
  std::uint16_t code = le16(fmt);
  if (code == kFormatExtensible) {
    if (size < kExtensibleFmtBytes) return "its extensible \"fmt \" chunk is too short";
    // An extensible chunk keeps the real format code in the first two bytes of its sub-format
    // identifier.
    code = le16(fmt + kSubFormatOffset);
  }
  out.channels = le16(fmt + 2);
  // A rate too large for int turns negative here and is refused by the check for less than 1
  // below.
  out.sampleRate = static_cast<int>(le32(fmt + 4));
  out.blockAlign = le16(fmt + 12);
  out.bitsPerSample = le16(fmt + 14);
  out.isFloat = code == kFormatFloat;
  const int bits = out.bitsPerSample;
  if (code == kFormatPcm && bits != 8 && bits != 16 && bits != 24 && bits != 32)
    return "PCM with " + std::to_string(bits) + " bits per sample is not supported";
  if (code == kFormatFloat && bits != 32 && bits != 64)
    return "float samples of " + std::to_string(bits) + " bits are not supported";
  if (code != kFormatPcm && code != kFormatFloat) return "sample format " + std::to_string(code) + " is not PCM or float";
  if (out.channels < 1 || out.sampleRate < 1) return "it has no channels or no sample rate";
  // 16-bit stereo must give 2 * 16 / 8 = 4. Since channels and bits are above 0 by now, this also
  // keeps blockAlign above 0, and readSamples() divides by it.
  if (out.blockAlign != out.channels * bits / 8) return "its block size does not match its channels and sample size";
  return {};
}

std::string readChunks(std::istream& in, std::uintmax_t fileBytes, WavFormat& out) {
  bool haveFmt = false, haveData = false;
  ChunkHeader chunk;
  // Stops once both chunks are found, in either order; other chunks are skipped by their size.
  while ((!haveFmt || !haveData) && readChunkHeader(in, chunk)) {
    // Start of the chunk's body. The seek at the end of the loop counts from here, so it does not
    // matter how much of the body was read.
    const auto at = static_cast<std::uintmax_t>(in.tellg());
    if (chunk.is("fmt ")) {
      std::array<unsigned char, kExtensibleFmtBytes> fmt{};
      // Longer chunks are read only as far as the fields used; shorter ones leave zeros in the
      // rest. parseFmt() gets the declared size, so it can still tell that a chunk is too short.
      const std::size_t take = std::min<std::size_t>(chunk.size, fmt.size());
      if (!in.read(reinterpret_cast<char*>(fmt.data()), static_cast<std::streamsize>(take))) return "its \"fmt \" chunk is cut short";
      if (auto problem = parseFmt(fmt.data(), chunk.size, out); !problem.empty()) return problem;
      haveFmt = true;
    } else if (chunk.is("data")) {
      // Limited to what the file holds: a chunk that claims 1000 bytes with 600 left counts as
      // 600, which also bounds the memory readSamples() asks for.
      out.dataBytes = std::min<std::uintmax_t>(chunk.size, fileBytes - at);
      out.dataOffset = at;
      haveData = true;
    }
    // Chunks are padded to an even size.
    in.seekg(static_cast<std::streamoff>(at + chunk.size + (chunk.size & 1u)));
  }
  if (!haveFmt) return "it has no \"fmt \" chunk";
  if (!haveData) return "it has no \"data\" chunk";
  return {};
}

// One sample of `bits` at `p` as -1..1 (PCM 8 is unsigned, the rest signed).
double sampleAt(const unsigned char* p, const WavFormat& f) {
  if (f.isFloat) {
    if (f.bitsPerSample == 32) {
      float v;
      std::memcpy(&v, p, sizeof v);
      return v;
    }
    double v;
    std::memcpy(&v, p, sizeof v);
    return v;
  }
  switch (f.bitsPerSample) {
    // 0 becomes -1, 128 becomes 0 and 255 just under 1.
    case 8: return (p[0] - 128) / 128.0;
    case 16: return static_cast<std::int16_t>(le16(p)) / 32768.0;
    // The three bytes go to the top of 32 bits, so the sample's sign bit becomes the integer's and
    // no separate sign extension is needed; hence the division by 2^31.
    case 24: return static_cast<std::int32_t>(static_cast<std::uint32_t>(p[0]) << 8 | static_cast<std::uint32_t>(p[1]) << 16 |
                                              static_cast<std::uint32_t>(p[2]) << 24) / 2147483648.0;
    default: return static_cast<std::int32_t>(le32(p)) / 2147483648.0;
  }
}

std::int16_t toInt16(double v) {
  if (!(v == v)) return 0;  // NaN in a float file
  // The upper limit makes 1.0 come out as 32767, since 32768 would not fit; -1.0 gives -32768.
  // Float samples beyond full scale are cut off here.
  return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 32767.0 / 32768.0) * 32768.0));
}

}  // namespace

double WavFormat::seconds() const {
  if (blockAlign <= 0 || sampleRate <= 0) return 0;
  // The integer division drops an incomplete last frame: 176402 bytes in blocks of 4 are 44100
  // frames, exactly 1 second at 44100 Hz.
  return static_cast<double>(dataBytes / static_cast<std::uint64_t>(blockAlign)) / sampleRate;
}

namespace {

WavHeader readHeader(std::istream& in, std::uintmax_t fileBytes) {
  unsigned char riff[12];
  // The size in bytes 4 to 7 is not looked at; chunk sizes are held against the real length
  // instead.
  if (!in.read(reinterpret_cast<char*>(riff), sizeof riff) || std::memcmp(riff, "RIFF", 4) != 0 ||
      std::memcmp(riff + 8, "WAVE", 4) != 0)
    return {std::nullopt, "it is not a RIFF/WAVE file"};
  WavFormat format;
  if (auto problem = readChunks(in, fileBytes, format); !problem.empty()) return {std::nullopt, problem};
  return {format, {}};
}

WavSamples readSamples(std::istream& in, std::uintmax_t fileBytes) {
  WavHeader header = readHeader(in, fileBytes);
  if (!header.format) return {std::nullopt, {}, header.error};
  const WavFormat& f = *header.format;
  // Whole frames only, so the byte count divides evenly by the sample width below.
  const std::size_t frames = static_cast<std::size_t>(f.dataBytes / static_cast<std::uint64_t>(f.blockAlign));
  std::vector<unsigned char> bytes(frames * static_cast<std::size_t>(f.blockAlign));
  // The chunk walk may have sought past the end, for instance over a missing pad byte, and left
  // the stream failed; seek and read would then do nothing.
  in.clear();
  in.seekg(static_cast<std::streamoff>(f.dataOffset));
  if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
    return {std::nullopt, {}, "its samples cannot be read"};
  const std::size_t width = static_cast<std::size_t>(f.bitsPerSample / 8);
  WavSamples out{f, {}, {}};
  // Counts samples, not frames: the channels stay interleaved as in the file.
  out.samples.resize(bytes.size() / width);
  for (std::size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = toInt16(sampleAt(&bytes[i * width], f));
  return out;
}

// The file's stream and size, or the reason it cannot be opened.
std::string open(const std::filesystem::path& file, std::ifstream& in, std::uintmax_t& bytes) {
  std::error_code ec;
  // The error_code form reports a missing file as text instead of throwing.
  bytes = std::filesystem::file_size(file, ec);
  if (ec) return "cannot open it: " + ec.message();
  in.open(file, std::ios::binary);
  if (!in) return "cannot open it";
  return {};
}

}  // namespace

WavHeader readWavHeader(const std::filesystem::path& file) {
  std::ifstream in;
  std::uintmax_t bytes = 0;
  if (std::string problem = open(file, in, bytes); !problem.empty()) return {std::nullopt, problem};
  return readHeader(in, bytes);
}

WavSamples readWavSamples(const std::filesystem::path& file) {
  std::ifstream in;
  std::uintmax_t bytes = 0;
  if (std::string problem = open(file, in, bytes); !problem.empty()) return {std::nullopt, {}, problem};
  return readSamples(in, bytes);
}

WavSamples readWavBytes(std::string_view bytes) {
  // The stream holds its own copy of the bytes, so data in memory takes the same path as a file.
  std::istringstream in{std::string(bytes), std::ios::binary};
  return readSamples(in, bytes.size());
}

}  // namespace engine::audio
