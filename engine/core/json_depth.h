#pragma once
// A depth bound for JSON that arrives from outside. nlohmann's parser builds any depth
// without recursing, but writing, copying or walking the tree afterwards recurses once per
// level: text nested too deep is refused while it is parsed.
//
//   nlohmann::json doc = nlohmann::json::parse(text, JsonDepthBound(64));

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quarle::engine {

// A parser callback that refuses an array or object inside `maxDepth` others with
// nlohmann::json::parse_error "... nested deeper than <maxDepth> levels".
inline nlohmann::json::parser_callback_t JsonDepthBound(int maxDepth) {
  // The callback sees each array or object open with the number of those around it.
  return [maxDepth](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
    if ((event == nlohmann::json::parse_event_t::object_start ||
         event == nlohmann::json::parse_event_t::array_start) &&
        depth >= maxDepth)
      throw nlohmann::json::parse_error::create(
          101, 0, "nested deeper than " + std::to_string(maxDepth) + " levels", nullptr);
    return true;
  };
}

// Whether `e` is the refusal of JsonDepthBound (and not a fault of the text's syntax).
inline bool IsJsonDepthError(const nlohmann::json::exception& e) {
  return e.id == 101 &&
         std::string_view(e.what()).find("parse error: nested deeper than ") != std::string_view::npos;
}

}  // namespace quarle::engine
