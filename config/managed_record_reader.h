#pragma once
// Config rows into records of the hot-fix code (or any managed class), by reflection in the
// current domain: the record's public fields (its own, class-level ones included, then its
// bases' instance fields), in declaration order, filled from a managed string[] read where it
// is. A field's kind is worked out once per class (ObjectMetadata) and kept for the process.
//
// A row that does not fit fails before anything is stored in a class-level field; the new
// object is dropped. Constants are not fields of a row: they hold no value to fill.

#include <mono/metadata/class.h>
#include <mono/metadata/object.h>

#include <string>
#include <vector>

#include "config/number_culture.h"

namespace quarle {

enum class ConfigFieldKind {
  Int64,
  Int16,
  Int32,
  Byte,
  Double,
  Single,
  Boolean,
  DateTime,
  String,
  BooleanArray,
  SingleArray,
  StringArray,
  Int16Array,
  ByteArray,
  DoubleArray,
  Int32Array,
  Int64Array,
  OtherArray,  // left empty
  ListArray,
  ListListArray,
  Lang,
  Unknown,  // left without value
};

struct ObjectFieldMetadata {
  MonoClassField* FieldInfo = nullptr;
  bool IsArray = false;
  bool IsListArray = false;
  bool IsListListArray = false;
  std::string TypeName;  // "Int32", "String", "Int32[]"; a Lang field's full type name
  bool IsLang = false;

  std::string name;
  bool isStatic = false;
  ConfigFieldKind kind = ConfigFieldKind::Unknown;
  MonoClass* type = nullptr;
  MonoMethod* constructor = nullptr;  // Lang: the one taking the text
};

struct ObjectMetadata {
  std::vector<ObjectFieldMetadata> FieldInfo;
  std::string typeName;
  MonoMethod* constructor = nullptr;  // parameterless; none for value types
  bool hasStatics = false;
};

class ManagedRecordReader {
 public:
  static const ObjectMetadata& MetadataOf(MonoClass* type);
  // A new `type` from `args` (a managed string[]); Lang fields are made with their class when
  // `withLang`, else left empty. Throws ConfigError.
  static MonoObject* ReadValue(MonoClass* type, MonoArray* args, bool withLang, const NumberCulture& culture);
};

}  // namespace quarle
