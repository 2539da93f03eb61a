#pragma once
// The part of a body a Range header asks for. One range of bytes is served; anything else a
// client may send there (several ranges, another unit, a malformed list) is ignored and the
// whole body is sent, as the protocol allows a server to do.
//
//   const ByteRange r = ParseByteRange("bytes=100-", 1000);  // Part, 100 to 999
//   if (r.kind == ByteRange::Unsatisfiable) Answer416("bytes */1000");

#include <cstdint>
#include <string>
#include <string_view>

namespace quarle::tools {

struct ByteRange {
  enum Kind { Whole, Part, Unsatisfiable };
  Kind kind = Whole;
  // Part: the first and the last byte sent, both inside the body.
  std::uint64_t first = 0;
  std::uint64_t last = 0;

  std::uint64_t Length() const { return last - first + 1; }
  // "bytes FIRST-LAST/SIZE" for a part, "bytes */SIZE" for an unsatisfiable range.
  std::string ContentRange(std::uint64_t size) const;
};

// `header` is the Range value; a range that runs past the end is cut at the end.
ByteRange ParseByteRange(std::string_view header, std::uint64_t size);

}  // namespace quarle::tools
