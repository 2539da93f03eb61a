#pragma once
// The runtime's own value types that the JSON mapper writes as .NET's serialisers do: a
// DateTime as ISO 8601 text ("2024-03-05T07:08:09.5Z": fractions only as far as they go, "Z"
// for UTC, the offset for local times, nothing for unspecified ones), a Guid as its text
// ("0f8fad5b-d9cb-469f-a165-70867728950e") and a decimal as a JSON number. Reading takes the
// same forms back. The runtime formats and parses them, so the texts are its own.
//
// A decimal passes through the document as a number of double precision: fifteen significant
// digits come back exactly ("19.99" is 19.99m), more may not.

#include <mono/metadata/object-forward.h>

#include <string>

#include <nlohmann/json_fwd.hpp>

#include "hotfix/json_members.h"

namespace quarle {

class JsonPath;

class JsonRuntimeValues {
 public:
  // The kind of System.DateTime, System.Decimal and System.Guid; Unsupported for others.
  static JsonKind KindOf(MonoClass* type);
  // The box `value` of that kind: a text for dates and Guids, for decimals the number's text.
  static std::string Text(MonoObject* value, JsonKind kind, const JsonPath& path);
  // A box of `type` read from `text` (a decimal's text is a JSON number's).
  static MonoObject* Parse(const std::string& text, JsonKind kind, MonoClass* type, const JsonPath& path);
};

}  // namespace quarle
