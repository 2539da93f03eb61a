#pragma once
// The JSON object mapper of the hot-fix code (JsonMapper in Quarle.Framework.dll): a document
// parsed by nlohmann-json becomes an object of a managed type, hot-fix classes included, and
// back, by member names (see json_members.h for which members and kinds).
//
// Reading: an object's keys fill the public fields and settable properties of the same name;
// keys without a member are skipped, members without a key keep what the parameterless
// constructor gave them. A value that does not fit its member fails the whole read with the
// place in the document: "$.items[2].id: a text where System.Int32 is due". Documents nest at
// most kMaxDepth levels, in both directions (a cycle of references ends there as an error).
//
//   MonoObject* item = JsonMapper::ToObject(R"({"id": 7, "tags": ["a"]})", itemClass);
//   std::string json = JsonMapper::ToJson(item);   // {"id":7,"tags":["a"]}

#include <mono/metadata/object-forward.h>
#include <mono/utils/mono-forward.h>

#include <stdexcept>
#include <string>
#include <string_view>

namespace quarle {

class JsonMappingError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class JsonMapper {
 public:
  static constexpr int kMaxDepth = 64;

  // A new object of `type` (System.Object: whatever the document holds: Boolean, Int32 or
  // Int64, Double, String, List<object>, Dictionary<string, object>) in the current domain.
  // Throws JsonMappingError.
  static MonoObject* ToObject(std::string_view json, MonoClass* type);
  // Compact JSON of `value` (null gives "null"). Throws JsonMappingError.
  static std::string ToJson(MonoObject* value);
};

}  // namespace quarle
