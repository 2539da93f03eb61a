/*
 * Turns JSON values into colours, vectors, rectangles and enumeration indices. Values of the wrong
 * shape yield the caller's fallback, while a string that names no known colour or enumeration
 * value throws, so a misspelling is not silently replaced. The numeric readers share At, which
 * applies the fallback per element.
 */
#include "engine/ui/ui_fields.h"

#include <cctype>
#include <stdexcept>
#include <utility>

namespace quarle::engine {
namespace {

// A missing or non-numeric element is replaced on its own: [5, "x"] read with the fallback (1, 2)
// gives (5, 2).
float At(const nlohmann::json& j, std::size_t i, float fallback) {
  return i < j.size() && j[i].is_number() ? j[i].get<float>() : fallback;
}

}  // namespace

// Names match exactly, in lower case only. `out` is written only on success, so a caller's value
// survives a false return.
bool ParseHtmlColor(const std::string& s, Color& out) {
  static const std::pair<const char*, Color> kNames[] = {
      {"red", {1, 0, 0, 1}},           {"green", {0, 0.5f, 0, 1}},   {"blue", {0, 0, 1, 1}},
      {"white", {1, 1, 1, 1}},         {"black", {0, 0, 0, 1}},      {"yellow", {1, 1, 0, 1}},
      {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},    {"grey", {0.5f, 0.5f, 0.5f, 1}},
      {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.65f, 0, 1}},
  };
  for (const auto& [name, colour] : kNames) {
    if (s == name) {
      out = colour;
      return true;
    }
  }
  if (s.size() != 7 && s.size() != 9) return false;
  if (s[0] != '#') return false;
  float channels[4] = {1, 1, 1, 1};
  // "#FF8000" gives FF = 1, 80 = 128 / 255 (about 0.502) and 00 = 0; alpha keeps its initial 1
  // because there is no fourth pair.
  for (std::size_t i = 1, c = 0; i < s.size(); i += 2, ++c) {
    // Both digits are checked first because stoi would accept a sign or a leading space, and throw
    // on other text. The cast is needed because isxdigit is undefined for negative char values.
    if (!std::isxdigit(static_cast<unsigned char>(s[i])) ||
        !std::isxdigit(static_cast<unsigned char>(s[i + 1])))
      return false;
    channels[c] = static_cast<float>(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f;
  }
  out = {channels[0], channels[1], channels[2], channels[3]};
  return true;
}

Color ReadColor(const nlohmann::json& j, Color fallback) {
  // Inside an array a missing or non-numeric channel becomes 1, not the fallback's channel.
  if (j.is_array() && j.size() >= 3) return {At(j, 0, 1), At(j, 1, 1), At(j, 2, 1), At(j, 3, 1)};
  if (j.is_string()) {
    Color c;
    if (ParseHtmlColor(j.get<std::string>(), c)) return c;
    throw std::runtime_error("not a colour: " + j.get<std::string>());
  }
  return fallback;
}

Vector2 ReadVector2(const nlohmann::json& j, Vector2 fallback) {
  if (!j.is_array() || j.size() < 2) return fallback;
  return {At(j, 0, fallback.x), At(j, 1, fallback.y)};
}

Vector3 ReadVector3(const nlohmann::json& j, Vector3 fallback) {
  // Two elements are enough; z then comes from the fallback.
  if (!j.is_array() || j.size() < 2) return fallback;
  return {At(j, 0, fallback.x), At(j, 1, fallback.y), At(j, 2, fallback.z)};
}

Vector4 ReadVector4(const nlohmann::json& j, Vector4 fallback) {
  if (!j.is_array() || j.size() < 4) return fallback;
  return {At(j, 0, fallback.x), At(j, 1, fallback.y), At(j, 2, fallback.z), At(j, 3, fallback.w)};
}

Rect ReadRectValue(const nlohmann::json& j, Rect fallback) {
  if (!j.is_array() || j.size() < 4) return fallback;
  return {At(j, 0, fallback.x), At(j, 1, fallback.y), At(j, 2, fallback.width), At(j, 3, fallback.height)};
}

int ReadEnumIndex(const nlohmann::json& j, std::initializer_list<const char*> names, int fallback) {
  if (j.is_number_integer()) return j.get<int>();
  if (!j.is_string()) return fallback;
  const std::string name = j.get<std::string>();
  int i = 0;
  // The position in `names` is the result, so the list must follow the enumeration's numeric
  // order: the second name gives 1.
  for (const char* n : names) {
    if (name == n) return i;
    ++i;
  }
  throw std::runtime_error("unknown value '" + name + "'");
}

}  // namespace quarle::engine
