#pragma once
// One SDK message from native code: a JSON object whose "method_name" names the kind and
// whose "method_params" carries the parameters, as a text or as an object with named
// members. Reading throws nlohmann::json::exception, whose text says what was wrong.

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace quarle {

class SdkMessage {
 public:
  // Throws for text that is not a JSON object with a text "method_name".
  static SdkMessage Parse(std::string_view jsonstr);

  const std::string& kind() const { return kind_; }
  // The text of "method_params": a JSON string as its text, a number or an object as its
  // JSON form, null as no text. Throws when the member is missing.
  std::string ParamsText() const;
  // The text of the member `name` of the "method_params" object, read the same way.
  // Throws when "method_params" is missing, is no object, or lacks the member.
  std::string ParamsMember(const char* name) const;

 private:
  SdkMessage(std::string kind, nlohmann::json message)
      : kind_(std::move(kind)), message_(std::move(message)) {}

  std::string kind_;
  nlohmann::json message_;
};

}  // namespace quarle
