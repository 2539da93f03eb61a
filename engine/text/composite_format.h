#pragma once
// Composite formatting as the managed String.Format does it:
//   Format("[{0:yyyy-MM-dd HH:mm:ss.fff}]: {1}", {DateTime::Now(), text})
// Items are {index[,alignment][:format]}; "{{" and "}}" write single braces, also inside an
// item format. A positive alignment pads on the left, a negative one on the right, counting
// UTF-16 units as the managed side does. A malformed item, an index without an argument or an unsupported
// item format throws std::invalid_argument.

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

#include "engine/text/format_arg.h"

namespace quarle::engine {

std::string Format(std::string_view format, std::span<const FormatArg> args);

inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace quarle::engine
