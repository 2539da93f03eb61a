#pragma once
// The parameters of an object's animation state machine. The player does not play
// animations; it keeps the parameters that game code sets and reads, so that code that
// drives animations (walk and idle states) runs and can be checked.

#include <map>
#include <string>

#include "engine/core/component.h"

namespace quarle::engine {

class Animator : public ComponentOf<Animator> {
 public:
  Animator() = default;

  float speed = 1;

  void SetInteger(const std::string& name, int value) { ints_[name] = value; }
  int GetInteger(const std::string& name) const;
  void SetFloat(const std::string& name, float value) { floats_[name] = value; }
  float GetFloat(const std::string& name) const;
  void SetBool(const std::string& name, bool value) { bools_[name] = value; }
  bool GetBool(const std::string& name) const;
  void SetTrigger(const std::string& name) { bools_["trigger:" + name] = true; }
  void ResetTrigger(const std::string& name) { bools_.erase("trigger:" + name); }
  bool IsTriggerSet(const std::string& name) const { return GetBool("trigger:" + name); }

  // Template fields: {"parameters": {"Move": 0, "Speed": 1.5, "Grounded": true}}.
  void ReadFields(const nlohmann::json& fields, DocumentReader& reader) override;

 private:
  std::map<std::string, int> ints_;
  std::map<std::string, float> floats_;
  std::map<std::string, bool> bools_;
};

}  // namespace quarle::engine
