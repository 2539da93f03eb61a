#pragma once
// A check of an assembly image before it is handed to Mono. A hot-fix assembly comes from a
// bundle or a development folder and may be damaged; Mono reads the metadata trusting its
// offsets, row numbers and heap indices (its own checks are assertions that abort the
// process). Check walks, within the image's bounds, what Mono's loader follows: the PE and CLI
// headers and the sections, the metadata root and its streams, every row of every metadata
// table with each column's heap index, row number and coded index, and the method bodies'
// headers and extra sections.
//
//   if (auto reason = ClrImageFile::Check(bytes)) fail("damaged: " + *reason);
//
// The IL inside the method bodies is not checked here: the runtime checks it as it compiles a
// method, and a method with bad IL fails as a call (InvalidProgramException).

#include <cstdint>
#include <optional>
#include <span>
#include <string>

namespace quarle::engine {

class ClrImageFile {
 public:
  // Nothing when the image is sound; otherwise what is wrong with it.
  static std::optional<std::string> Check(std::span<const std::uint8_t> bytes);
};

}  // namespace quarle::engine
