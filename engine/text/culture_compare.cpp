#include "engine/text/culture_compare.h"

#include <array>
#include <cstdint>

namespace quarle::engine {
namespace {

// What a character weighs. A skipped character (hyphen, apostrophe, control) takes no part in
// the main comparison and carries its own order for the last level instead.
struct Weight {
  enum class Kind : std::uint8_t { Ignored, Skipped, Main };
  Kind kind = Kind::Ignored;
  bool upper = false;       // case, for letters only
  std::uint32_t value = 0;  // main weight, or the order among skipped characters
};

// ASCII in the order of the invariant culture; a letter stands for both of its cases.
constexpr std::string_view kMainOrder =
    " \t\n\v\f\r!\"#$%&()*,./:;?@[\\]^_`{|}~+<=>0123456789abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kSkippedOrder =
    "\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c"
    "\x1d\x1e\x1f\x7f'-";

constexpr std::array<Weight, 128> MakeAsciiWeights() {
  std::array<Weight, 128> table{};  // NUL stays ignored
  for (std::uint32_t i = 0; i < kMainOrder.size(); ++i) {
    auto c = static_cast<unsigned char>(kMainOrder[i]);
    table[c] = {Weight::Kind::Main, false, i};
    if (c >= 'a' && c <= 'z') table[c - 'a' + 'A'] = {Weight::Kind::Main, true, i};
  }
  for (std::uint32_t i = 0; i < kSkippedOrder.size(); ++i)
    table[static_cast<unsigned char>(kSkippedOrder[i])] = {Weight::Kind::Skipped, false, i};
  return table;
}

constexpr std::array<Weight, 128> kAscii = MakeAsciiWeights();

// Decodes the code point at `text[pos]` and returns its length in bytes; a byte that does not
// start a well-formed sequence (overlong, surrogate, beyond U+10FFFF, cut short) is U+FFFD.
std::size_t Decode(std::string_view text, std::size_t pos, char32_t& out) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[pos + i]); };
  unsigned char lead = byte(0);
  std::size_t length = lead < 0xC2 ? 0 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 0;
  out = U'\uFFFD';
  if (length == 0 || pos + length > text.size()) return 1;
  char32_t cp = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 1;
    cp = (cp << 6) | (byte(i) & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return 1;
  out = cp;
  return length;
}

// Walks one text a character at a time, with the weight of the current one at hand.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) { Read(); }

  bool AtEnd() const { return pos_ >= text_.size(); }
  const Weight& Current() const { return current_; }
  void Next() {
    pos_ += length_;
    Read();
  }
  void SkipIgnored() {
    while (!AtEnd() && current_.kind == Weight::Kind::Ignored) Next();
  }

 private:
  void Read() {
    if (AtEnd()) return;
    auto c = static_cast<unsigned char>(text_[pos_]);
    if (c < 0x80) {
      length_ = 1;
      current_ = kAscii[c];
      return;
    }
    char32_t cp;
    length_ = Decode(text_, pos_, cp);
    // Beyond ASCII: after all of it, by code point.
    current_ = {Weight::Kind::Main, false, static_cast<std::uint32_t>(kMainOrder.size() + cp)};
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::size_t length_ = 0;
  Weight current_;
};

int Sign(std::int64_t difference) { return (difference > 0) - (difference < 0); }

}  // namespace

int CultureCompare(std::string_view a, std::string_view b) {
  Reader left(a);
  Reader right(b);
  int caseOrder = 0;     // first difference in letter case
  int skippedOrder = 0;  // first difference among hyphens, apostrophes and controls
  for (;;) {
    left.SkipIgnored();
    right.SkipIgnored();
    if (left.AtEnd() || right.AtEnd()) break;
    const Weight& x = left.Current();
    const Weight& y = right.Current();
    bool xSkipped = x.kind == Weight::Kind::Skipped;
    bool ySkipped = y.kind == Weight::Kind::Skipped;
    if (xSkipped || ySkipped) {
      // Skipped characters pair up with each other; one facing a normal character passes
      // alone, and its text is the greater one at the last level.
      if (skippedOrder == 0)
        skippedOrder = xSkipped && ySkipped ? Sign(std::int64_t{x.value} - y.value) : xSkipped ? 1 : -1;
      if (xSkipped) left.Next();
      if (ySkipped) right.Next();
      continue;
    }
    if (x.value != y.value) return Sign(std::int64_t{x.value} - y.value);
    if (caseOrder == 0) caseOrder = Sign(int{x.upper} - int{y.upper});
    left.Next();
    right.Next();
  }
  // Whatever is left counts, skipped characters included: "a-" is after "A".
  if (!left.AtEnd()) return 1;
  if (!right.AtEnd()) return -1;
  return caseOrder != 0 ? caseOrder : skippedOrder;
}

}  // namespace quarle::engine
