/*
 * Decodes the encodings that assemblies and symbol files share: UTF-8 text, LEB128 numbers,
 * length-prefixed strings and metadata stream headers. IsUtf8 answers with a bool, while the
 * others throw Unsound through Refuse, so a normal return means the input was accepted.
 */
#include "engine/clr/clr_file_cursor.h"

#include <cstring>

namespace quarle::engine::detail {

bool IsUtf8(std::span<const std::uint8_t> text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::uint8_t lead = text[i];
    const int extra = lead < 0x80             ? 0
                      : (lead & 0xe0) == 0xc0 ? 1
                      : (lead & 0xf0) == 0xe0 ? 2
                      : (lead & 0xf8) == 0xf0 ? 3
                                              : -1;
    // The sequence takes extra + 1 bytes, so a remainder equal to extra is already too short.
    if (extra < 0 || text.size() - i <= static_cast<std::size_t>(extra)) return false;
    // The mask keeps the payload of the lead byte: 0x1f for one further byte, 0x0f for two, 0x07
    // for three.
    std::uint32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
    for (int k = 1; k <= extra; ++k) {
      if ((text[i + k] & 0xc0) != 0x80) return false;
      code = (code << 6) | (text[i + k] & 0x3f);
    }
    constexpr std::uint32_t kLeast[] = {0, 0x80, 0x800, 0x10000};
    // Refuses overlong forms and surrogates: C0 80 decodes to 0, which is below the 0x80 that two
    // bytes must reach.
    if (code < kLeast[extra] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += 1 + extra;
  }
  return true;
}

std::uint32_t FileCursor::Leb() {
  std::uint32_t value = 0;
  // Seven bits a byte, lowest first: 80 01 gives 128.
  for (int shift = 0; shift < 35; shift += 7) {
    const std::uint8_t b = Byte();
    value |= static_cast<std::uint32_t>(b & 0x7f) << shift;
    if ((b & 0x80) == 0) return value;
  }
  Refuse(std::string(what_) + " holds a number longer than five bytes");
}

void FileCursor::String() {
  const std::uint32_t length = Leb();
  Need(length);
  if (!IsUtf8(bytes_.subspan(at_, length))) Refuse(std::string(what_) + " holds a name that is not UTF-8");
  at_ += length;
}

std::vector<MetadataStream> ReadMetadataStreams(std::span<const std::uint8_t> metadata) {
  if (metadata.size() < 4 || std::memcmp(metadata.data(), "BSJB", 4) != 0)
    Refuse("the metadata root has no BSJB signature");
  FileCursor root(metadata, 4, "metadata root");
  root.Skip(8);  // version numbers, reserved
  const std::uint32_t versionLength = root.U32();
  if (versionLength > 256) Refuse("metadata version string of " + std::to_string(versionLength) + " bytes");
  root.Skip(versionLength + 2);  // version, flags
  const std::uint32_t count = root.U16();
  std::vector<MetadataStream> streams;
  for (std::uint32_t i = 0; i < count; ++i) {
    MetadataStream stream;
    stream.offset = root.U32();
    stream.size = root.U32();
    // Subtracting after the first test avoids a sum of offset and size that could wrap.
    if (stream.offset > metadata.size() || stream.size > metadata.size() - stream.offset)
      Refuse("a metadata stream lies outside the metadata");
    for (char ch; (ch = static_cast<char>(root.Byte())) != '\0';) {
      if (stream.name.size() == 32) Refuse("a metadata stream name is too long");
      stream.name += ch;
    }
    // The name and its zero are padded to four bytes: "#~" takes three and skips one, "#US" takes
    // four and skips none.
    root.Skip((4 - (stream.name.size() + 1) % 4) % 4);
    streams.push_back(std::move(stream));
  }
  return streams;
}

}  // namespace quarle::engine::detail
