#pragma once
// A depth bound for JSON that arrives from outside. nlohmann's parser builds any depth
// without recursing, but writing, copying or walking the tree afterwards recurses once per
// level: text nested too deep is refused while it is parsed.
//
//   nlohmann::json doc = ParseJsonWithinDepth(text, 64);

#include <nlohmann/json.hpp>
#include <string_view>

namespace quarle::engine {

// Parses `text` as nlohmann::json::parse does (the same tree, the same parse errors), and
// refuses an array or object inside `maxDepth` others with nlohmann::json::parse_error
// "... nested deeper than <maxDepth> levels".
nlohmann::json ParseJsonWithinDepth(std::string_view text, int maxDepth);

// Whether `e` is the refusal of ParseJsonWithinDepth (and not a fault of the text's syntax).
inline bool IsJsonDepthError(const nlohmann::json::exception& e) {
  return e.id == 101 &&
         std::string_view(e.what()).find("parse error: nested deeper than ") != std::string_view::npos;
}

}  // namespace quarle::engine
