/*
 * Stores named animation parameters in one map per type and fills them from template JSON. The
 * same name can exist in several maps independently.
 */
#include "engine/ui/animator.h"

#include <nlohmann/json.hpp>

namespace quarle::engine {
namespace {
template <typename M>
typename M::mapped_type Find(const M& map, const std::string& name) {
  // Uses find rather than operator[], so reading an unknown name yields 0 or false without adding
  // an entry.
  auto it = map.find(name);
  return it == map.end() ? typename M::mapped_type{} : it->second;
}
}  // namespace

int Animator::GetInteger(const std::string& name) const { return Find(ints_, name); }
float Animator::GetFloat(const std::string& name) const { return Find(floats_, name); }
bool Animator::GetBool(const std::string& name) const { return Find(bools_, name); }

void Animator::ReadFields(const nlohmann::json& f, DocumentReader& /*reader*/) {
  speed = f.value("speed", speed);
  if (!f.contains("parameters")) return;
  for (const auto& [name, value] : f["parameters"].items()) {
    // The JSON spelling picks the map: 1 goes to ints_, 1.5 or 1.0 to floats_. Strings and other
    // kinds are skipped.
    if (value.is_boolean())
      bools_[name] = value.get<bool>();
    else if (value.is_number_integer())
      ints_[name] = value.get<int>();
    else if (value.is_number())
      floats_[name] = value.get<float>();
  }
}

}  // namespace quarle::engine
