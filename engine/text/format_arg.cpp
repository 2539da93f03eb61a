/*
 * Turns a stored argument into text by dispatching on the variant's current alternative with a
 * visitor that carries the item format.
 */
#include "engine/text/format_arg.h"

#include "engine/text/number_format.h"

namespace quarle::engine {
namespace {

struct TextOf {
  std::string_view format;
  std::string operator()(std::monostate) const { return {}; }
  std::string operator()(const std::string& text) const { return text; }
  std::string operator()(bool value) const { return value ? "True" : "False"; }
  std::string operator()(const DateTime& value) const { return value.ToString(format); }
  // On an equal match a non-template overload wins, so only the integers, float and double arrive
  // here.
  template <typename Number>
  std::string operator()(Number number) const {
    return NumberFormat::Format(number, format);
  }
};

}  // namespace

std::string FormatArg::ToString(std::string_view format) const { return std::visit(TextOf{format}, value_); }

}  // namespace quarle::engine
