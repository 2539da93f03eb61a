#pragma once
// What the JSON mapper knows about a managed type: how a value of it is written in JSON (its
// kind), and for objects the public instance members by name, fields and properties alike,
// the type's own first and then its base classes'. Worked out once per class and kept; the
// mapper runs on the main thread only.

#include <mono/metadata/class.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/object-forward.h>

#include <cstdint>
#include <string>
#include <vector>

namespace quarle {

enum class JsonKind {
  Boolean,
  Integer,  // the signed and unsigned integers (char counts as text)
  Float,    // Single, Double
  Char,
  String,
  Enum,
  Array,       // T[]
  List,        // List<T>
  Dictionary,  // Dictionary<string, T>
  Any,         // System.Object: whatever the document holds
  DateTime,    // ISO 8601 text
  Decimal,     // a number
  Guid,        // its text
  Object,      // a class or struct with members
  Unsupported,
};

struct JsonMember {
  std::string name;
  MonoClass* type = nullptr;
  MonoClassField* field = nullptr;  // a field, or else a property:
  MonoMethod* getter = nullptr;
  MonoMethod* setter = nullptr;
};

struct JsonType {
  JsonKind kind = JsonKind::Unsupported;
  MonoClass* type = nullptr;
  MonoType* raw = nullptr;
  int typeCode = 0;                   // MONO_TYPE_* of the value (of the underlying type for enums)
  MonoClass* element = nullptr;       // arrays and lists: the element; dictionaries: the value
  MonoMethod* constructor = nullptr;  // the parameterless one of objects, lists and dictionaries
  std::vector<JsonMember> members;    // objects

  const JsonMember* Find(const std::string& name) const;
};

// The description of `type` (null for System.Object).
const JsonType& JsonTypeOf(MonoClass* type);

}  // namespace quarle
