#pragma once
// Inputs shaped to break a reader rather than to be read: shared by the suites that check
// each reader of outside input refuses them cleanly.

#include <string>

namespace quarle::testing {

// An object document whose objects nest `levels` deep, each the only child of the one above:
// {"name":"n","children":[{"name":"n","children":[ ... {"name":"leaf"} ... ]}]}. Its JSON
// nests 2 * levels - 1 arrays and objects deep.
inline std::string NestedTemplate(int levels) {
  std::string text;
  text.reserve(static_cast<std::size_t>(levels) * 30);
  for (int i = 1; i < levels; ++i) text += R"({"name":"n","children":[)";
  text += R"({"name":"leaf"})";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

// JSON text of `levels` arrays, each the only element of the one around it: [[[...]]].
inline std::string NestedArrays(int levels) {
  return std::string(static_cast<std::size_t>(levels), '[') +
         std::string(static_cast<std::size_t>(levels), ']');
}

}  // namespace quarle::testing
