/*
 * Converts between WAV files and 16-bit samples in memory. Read loads a whole file and passes it
 * to Parse, which walks the chunks, remembers the first format and the first data chunk, and
 * decodes only after the format has been accepted. Write goes the other way, building the complete
 * file in memory from float samples before it opens the output. Failures are reported by a false
 * result and a text, not by exceptions of the file system queries.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace engine {

namespace {

constexpr uint16_t kFormatPcm = 0x0001;
constexpr uint16_t kFormatAdpcm = 0x0002;
constexpr uint16_t kFormatFloat = 0x0003;
constexpr uint16_t kFormatALaw = 0x0006;
constexpr uint16_t kFormatMuLaw = 0x0007;
constexpr uint16_t kFormatImaAdpcm = 0x0011;
constexpr uint16_t kFormatExtensible = 0xFFFE;
// Refuse absurd files before allocating for them; the game's longest music loop is a few MB.
constexpr uintmax_t kMaxFileBytes = 512u << 20;

// Values in the file are little-endian: the bytes 0x44 0xAC give 0xAC44, which is 44100. Neither
// this nor U32 and Tag check the range, so callers must make sure that the bytes exist.
uint16_t U16(std::span<const uint8_t> b, size_t at) { return static_cast<uint16_t>(b[at] | (b[at + 1] << 8)); }
uint32_t U32(std::span<const uint8_t> b, size_t at) {
  return static_cast<uint32_t>(b[at]) | (static_cast<uint32_t>(b[at + 1]) << 8) |
         (static_cast<uint32_t>(b[at + 2]) << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}
bool Tag(std::span<const uint8_t> b, size_t at, const char* tag) { return std::memcmp(&b[at], tag, 4) == 0; }

struct Format {
  uint16_t tag = 0;
  int channels = 0;
  int frequency = 0;
  int blockAlign = 0;
  int bits = 0;
};

bool ReadFormat(std::span<const uint8_t> chunk, Format& f, std::string& error) {
  if (chunk.size() < 16) {
    error = "fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
    return false;
  }
  f.tag = U16(chunk, 0);
  f.channels = U16(chunk, 2);
  // A rate too large for an int is capped rather than turned negative; CheckFormat then refuses it
  // as out of range.
  f.frequency = static_cast<int>(std::min<uint32_t>(U32(chunk, 4), 0x7fffffff));
  f.blockAlign = U16(chunk, 12);
  f.bits = U16(chunk, 14);
  // WAVE_FORMAT_EXTENSIBLE carries the real format in the first two bytes of its sub-format GUID.
  if (f.tag == kFormatExtensible) {
    if (chunk.size() < 40) {
      error = "extensible fmt chunk is too short (" + std::to_string(chunk.size()) + " bytes)";
      return false;
    }
    f.tag = U16(chunk, 24);
  }
  return true;
}

// Accepts only what Decode can handle, so it has to run first: Decode divides by blockAlign and
// knows just two sample sizes.
bool CheckFormat(const Format& f, std::string& error) {
  switch (f.tag) {
    case kFormatPcm: break;
    case kFormatFloat: error = "32-bit float samples are not supported (16-bit or 8-bit PCM only)"; return false;
    case kFormatAdpcm:
    case kFormatImaAdpcm: error = "ADPCM compression is not supported (16-bit or 8-bit PCM only)"; return false;
    case kFormatALaw:
    case kFormatMuLaw: error = "A-law/mu-law compression is not supported (16-bit or 8-bit PCM only)"; return false;
    default: error = "compressed format " + std::to_string(f.tag) + " is not supported (16-bit or 8-bit PCM only)"; return false;
  }
  if (f.bits != 8 && f.bits != 16) {
    error = std::to_string(f.bits) + "-bit samples are not supported (16-bit or 8-bit PCM only)";
    return false;
  }
  if (f.channels != 1 && f.channels != 2) {
    error = std::to_string(f.channels) + " channels are not supported (mono or stereo only)";
    return false;
  }
  if (f.frequency <= 0 || f.frequency > 768000) {
    error = "sample rate " + std::to_string(f.frequency) + " Hz is out of range";
    return false;
  }
  // For 16-bit stereo this expects 2 * 16 / 8 = 4 bytes per frame. It also rules out a block align
  // of zero.
  if (f.blockAlign != f.channels * f.bits / 8) {
    error = "block align " + std::to_string(f.blockAlign) + " does not match " + std::to_string(f.channels) +
            " channels of " + std::to_string(f.bits) + " bits";
    return false;
  }
  return true;
}

void Decode(std::span<const uint8_t> data, const Format& f, WavFile::Data& out) {
  const size_t frames = data.size() / static_cast<size_t>(f.blockAlign);  // a partial last frame is dropped
  const size_t count = frames * static_cast<size_t>(f.channels);
  out.channels = f.channels;
  out.frequency = f.frequency;
  out.samples.resize(count);
  // Samples of 16 bits are copied as they are. Those of 8 bits are stretched to the wider range: 0
  // becomes -32768, 128 becomes 0 and 255 becomes 32512.
  if (f.bits == 16) {
    for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>(U16(data, i * 2));
  } else {
    // 8-bit WAV is unsigned around 128.
    for (size_t i = 0; i < count; ++i) out.samples[i] = static_cast<int16_t>((static_cast<int>(data[i]) - 128) * 256);
  }
}

// Keeps only the low 16 bits, so the bit pattern of a negative sample passes through unchanged.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v));
  b.push_back(static_cast<uint8_t>(v >> 8));
}
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xffff);
  Put16(b, v >> 16);
}
void PutTag(std::vector<uint8_t>& b, const char* tag) { b.insert(b.end(), tag, tag + 4); }

// Returns false in every case so that Write can report and leave in one statement; the text is
// dropped when the caller passed no string.
bool Fail(std::string* error, std::string text) {
  if (error) *error = std::move(text);
  return false;
}

}  // namespace

bool WavFile::Parse(std::span<const uint8_t> bytes, Data& out, std::string& error) {
  // The length test comes first because Tag reads without checking. The size stored at offset 4 is
  // not consulted; the length of the span decides where the file ends.
  if (bytes.size() < 12 || !Tag(bytes, 0, "RIFF") || !Tag(bytes, 8, "WAVE")) {
    error = "not a RIFF WAVE file";
    return false;
  }
  Format format;
  bool haveFormat = false;
  std::span<const uint8_t> data;
  bool haveData = false;
  size_t at = 12;
  // Going on only while a full 8-byte chunk header fits keeps the reads in range and the
  // subtraction for available from wrapping.
  while (at + 8 <= bytes.size()) {
    const uint32_t size = U32(bytes, at + 4);
    const size_t available = bytes.size() - (at + 8);
    const bool isFormat = Tag(bytes, at, "fmt ");
    const bool isData = Tag(bytes, at, "data");
    if (size > available) {
      // A cut format chunk is refused wherever it appears, a cut data chunk only while no complete
      // one has been found.
      if (isFormat || (isData && !haveData)) {
        error = std::string(isFormat ? "fmt" : "data") + " chunk is truncated (declares " + std::to_string(size) +
                " bytes, " + std::to_string(available) + " present)";
        return false;
      }
      break;  // a cut-off trailing chunk of metadata does not matter
    }
    std::span<const uint8_t> chunk = bytes.subspan(at + 8, size);
    // The first chunk of each kind wins; later ones and unknown chunks are stepped over.
    if (isFormat && !haveFormat) {
      if (!ReadFormat(chunk, format, error)) return false;
      haveFormat = true;
    } else if (isData && !haveData) {
      data = chunk;
      haveData = true;
    }
    // A chunk of 5 bytes moves the position by 8 + 5 + 1 = 14. If the final padding byte is
    // absent, the position lands past the end and the loop stops.
    at += 8 + size + (size & 1);  // chunks are padded to an even size
  }
  if (!haveFormat) {
    error = "no fmt chunk";
    return false;
  }
  // Judged after the walk, so the format chunk may also follow the data chunk.
  if (!CheckFormat(format, error)) return false;
  if (!haveData) {
    error = "no data chunk";
    return false;
  }
  if (data.size() < static_cast<size_t>(format.blockAlign)) {
    error = "data chunk holds no samples";
    return false;
  }
  Decode(data, format, out);
  return true;
}

bool WavFile::Read(const std::string& path, Data& out, std::string& error) {
  std::error_code ec;
  // The error_code overloads turn file system failures into a false result or a set ec instead of
  // an exception.
  if (!std::filesystem::is_regular_file(path, ec)) {
    error = std::filesystem::exists(path, ec) ? "not a regular file" : "file not found";
    return false;
  }
  const uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    error = "cannot read the file size (" + ec.message() + ")";
    return false;
  }
  if (size > kMaxFileBytes) {
    error = "file is too large (" + std::to_string(size) + " bytes)";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  // A file that has shrunk since its size was taken gives a short read and fails here. An empty
  // file gets through and is refused by Parse for lacking a header.
  if (!in || !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
    error = "cannot be read";
    return false;
  }
  return Parse(bytes, out, error);
}

bool WavFile::Write(const std::string& path, std::span<const float> samples, int channels, int frequency,
                    std::string* error) {
  if (channels != 1 && channels != 2) return Fail(error, "channels must be 1 or 2");
  if (frequency <= 0) return Fail(error, "sample rate must be positive");
  // The channel check above also keeps this remainder from dividing by zero.
  if (samples.size() % static_cast<size_t>(channels) != 0) return Fail(error, "sample count is not a whole number of frames");
  const uint64_t dataBytes = samples.size() * 2;
  // The RIFF size field has 32 bits and must hold the samples plus the 36 header bytes that follow
  // it. For 100 stereo frames that is 400 + 36 = 436, in a file of 444 bytes.
  if (dataBytes > 0xffffffffull - 36) return Fail(error, "too many samples for one WAV file");

  std::vector<uint8_t> b;
  b.reserve(44 + dataBytes);
  PutTag(b, "RIFF");
  Put32(b, static_cast<uint32_t>(36 + dataBytes));
  PutTag(b, "WAVE");
  PutTag(b, "fmt ");
  Put32(b, 16);
  Put16(b, kFormatPcm);
  Put16(b, static_cast<uint32_t>(channels));
  Put32(b, static_cast<uint32_t>(frequency));
  Put32(b, static_cast<uint32_t>(frequency * channels * 2));
  Put16(b, static_cast<uint32_t>(channels * 2));
  Put16(b, 16);
  PutTag(b, "data");
  Put32(b, static_cast<uint32_t>(dataBytes));
  for (float s : samples) {
    // NaN would pass through the clamp and has no integer value, so it becomes silence. Scaling by
    // 32767 keeps both ends in range: 1 gives 32767 and -1 gives -32767.
    const float clamped = std::isnan(s) ? 0.0f : std::clamp(s, -1.0f, 1.0f);
    Put16(b, static_cast<uint16_t>(static_cast<int16_t>(std::lrint(clamped * 32767.0f))));
  }
  std::ofstream outFile(path, std::ios::binary | std::ios::trunc);
  if (!outFile) return Fail(error, "cannot open '" + path + "' for writing");
  outFile.write(reinterpret_cast<const char*>(b.data()), static_cast<std::streamsize>(b.size()));
  // Flushing pushes out the buffered bytes now, so a failure such as a full disk is reported
  // instead of being lost when the stream closes.
  if (!outFile.flush()) return Fail(error, "cannot write '" + path + "'");
  return true;
}

}  // namespace engine
