/*
 * Expands a composite format in one pass from left to right. Format alternates between copying
 * literal text up to a lone '{' and parsing the item there, whose argument is then turned to text,
 * padded and appended. A single cursor, `pos`, runs through both phases, and errors leave as
 * exceptions, so a partial result is never returned.
 */
#include "engine/text/composite_format.h"

#include <stdexcept>

namespace quarle::engine {
namespace {

// Index and alignment stop growing here; anything larger is a malformed item, as on the
// managed side.
constexpr int kLimit = 1'000'000;

[[noreturn]] void Malformed(std::string_view format, std::size_t pos) {
  throw std::invalid_argument("composite format \"" + std::string(format) + "\": malformed item at offset " +
                              std::to_string(pos));
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// UTF-16 code units of UTF-8 text: one per character, two for characters beyond U+FFFF
// (4-byte sequences).
std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (unsigned char c : text) {
    // Continuation bytes (10xxxxxx) add nothing, so a character is counted at its lead byte.
    if ((c & 0xC0) != 0x80) ++units;
    if (c >= 0xF0) ++units;
  }
  return units;
}

}  // namespace

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  out.reserve(format.size() + 16 * args.size());
  const std::size_t len = format.size();
  std::size_t pos = 0;
  while (true) {
    while (pos < len) {
      char ch = format[pos++];
      if (ch == '}') {
        if (pos < len && format[pos] == '}') {
          ++pos;
        } else {
          // `pos` has already moved past the '}', hence the step back for the reported offset.
          Malformed(format, pos - 1);
        }
      } else if (ch == '{') {
        if (pos < len && format[pos] == '{') {
          ++pos;
        } else {
          // Leaves `pos` on the '{', so that `pos == len` after the loop can only mean the end of
          // the text.
          --pos;
          break;
        }
      }
      out.push_back(ch);
    }
    if (pos == len) break;

    const std::size_t itemStart = pos++;
    // Bounds-checked read: text that ends inside an item is reported at the item's opening brace.
    auto at = [&](std::size_t p) {
      if (p >= len) Malformed(format, itemStart);
      return format[p];
    };
    if (!IsDigit(at(pos))) Malformed(format, itemStart);
    int index = 0;
    do {
      index = index * 10 + (format[pos++] - '0');
    } while (IsDigit(at(pos)) && index < kLimit);
    if (static_cast<std::size_t>(index) >= args.size()) {
      throw std::invalid_argument("composite format \"" + std::string(format) + "\": argument " +
                                  std::to_string(index) + " is missing (" + std::to_string(args.size()) +
                                  " given)");
    }
    while (at(pos) == ' ') ++pos;

    bool leftAlign = false;
    int width = 0;
    if (at(pos) == ',') {
      ++pos;
      while (at(pos) == ' ') ++pos;
      if (at(pos) == '-') {
        leftAlign = true;
        ++pos;
      }
      if (!IsDigit(at(pos))) Malformed(format, itemStart);
      do {
        // The limit is tested before another digit is taken, so the width ends at 9,999,999 at
        // most and cannot overflow an int. A digit left over then fails the check for ':' or '}'
        // below.
        width = width * 10 + (format[pos++] - '0');
      } while (IsDigit(at(pos)) && width < kLimit);
    }
    while (at(pos) == ' ') ++pos;

    std::string itemFormat;
    if (at(pos) == ':') {
      ++pos;
      // The item format runs to the first lone '}'; "{{" and "}}" inside it are single braces.
      while (true) {
        char ch = at(pos);
        if (ch == '{') {
          if (at(pos + 1) != '{') Malformed(format, itemStart);
          ++pos;
        } else if (ch == '}') {
          // A doubled brace is tested first: "{0:a}}b}" has the item format "a}b".
          if (pos + 1 >= len || format[pos + 1] != '}') break;
          ++pos;
        }
        itemFormat.push_back(ch);
        ++pos;
      }
    } else if (at(pos) != '}') {
      Malformed(format, itemStart);
    }
    // Both ways here leave `pos` on the closing '}'.
    ++pos;

    std::string text = args[static_cast<std::size_t>(index)].ToString(itemFormat);
    std::size_t units = Utf16Length(text);
    // Compared before subtracting, since the unsigned difference would wrap for text wider than
    // the field. Width 5 with "abc" pads 2; longer text is never cut.
    std::size_t pad = static_cast<std::size_t>(width) > units ? static_cast<std::size_t>(width) - units : 0;
    if (!leftAlign) out.append(pad, ' ');
    out += text;
    if (leftAlign) out.append(pad, ' ');
  }
  return out;
}

}  // namespace quarle::engine
