/*
 * Converts boxed DateTime, Decimal and Guid values to text and back by invoking the runtime's own
 * ToString and Parse methods. A caller gets the kind of a class from KindOf and passes it on to
 * Text or Parse, whose switches handle a kind other than DateTime or Decimal as a Guid. The method
 * handles are looked up on first use and kept in function statics. A managed exception becomes a
 * mapping error that names the place in the document, while a method the runtime lacks is a
 * ClrError.
 */
#include "hotfix/json_runtime_values.h"

#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/debug-helpers.h>
#include <mono/metadata/image.h>
#include <mono/metadata/object.h>

#include <string_view>

#include "engine/clr/clr_error.h"
#include "engine/clr/clr_string.h"
#include "engine/clr/clr_type.h"
#include "hotfix/json_path.h"

namespace quarle {
namespace {

// Newtonsoft's and System.Text.Json's round-trip form: the fraction without trailing zeros, then
// "Z" or the offset as the value's kind says.
constexpr const char* kIsoDate = "yyyy'-'MM'-'dd'T'HH':'mm':'ss.FFFFFFFK";
// DateTimeStyles.RoundtripKind: "Z" reads as UTC, an offset as local time, neither as unspecified.
constexpr int kRoundtripKind = 0x80;
// NumberStyles.Float: signs, white space, a decimal point and an exponent.
constexpr int kFloatStyle = 0xA7;

// The description is matched with its namespace (the `true`) and is freed before the null test, so
// the throw leaks nothing. A throw also leaves the caller's static unset, so the next use searches
// again.
MonoMethod* Corlib(const char* description) {
  MonoMethodDesc* desc = mono_method_desc_new(description, true);
  MonoMethod* method = mono_method_desc_search_in_image(desc, mono_get_corlib());
  mono_method_desc_free(desc);
  if (method == nullptr) throw engine::ClrError(std::string("the runtime lacks ") + description);
  return method;
}

// `self` is null for static methods. Passing `&exception` makes Mono hand a managed exception back
// here instead of letting it unwind through native frames; a value type result comes back boxed.
MonoObject* Call(MonoMethod* method, void* self, void** args, const JsonPath& path, const std::string& what) {
  MonoObject* exception = nullptr;
  MonoObject* result = mono_runtime_invoke(method, self, args, &exception);
  if (exception != nullptr) path.Fail(what + ": " + engine::ClrException::FromManaged(exception).Message());
  return result;
}

// Just the method handle is static: a managed reference in native static storage would not keep
// the culture alive, so the object is asked for per call.
MonoObject* InvariantCulture(const JsonPath& path) {
  static MonoMethod* getter = Corlib("System.Globalization.CultureInfo:get_InvariantCulture()");
  return Call(getter, nullptr, nullptr, path, "no invariant culture");
}

std::string TextOf(MonoObject* text) { return engine::ClrStringToUtf8(reinterpret_cast<MonoString*>(text)); }

}  // namespace

JsonKind JsonRuntimeValues::KindOf(MonoClass* type) {
  // The image is compared as well as the name, so a class called System.Guid in another assembly
  // stays Unsupported.
  if (type == nullptr || mono_class_get_image(type) != mono_get_corlib() ||
      std::string_view(mono_class_get_namespace(type)) != "System")
    return JsonKind::Unsupported;
  const std::string_view name = mono_class_get_name(type);
  if (name == "DateTime") return JsonKind::DateTime;
  if (name == "Decimal") return JsonKind::Decimal;
  if (name == "Guid") return JsonKind::Guid;
  return JsonKind::Unsupported;
}

std::string JsonRuntimeValues::Text(MonoObject* value, JsonKind kind, const JsonPath& path) {
  // An instance method of a value type takes the address of the data inside the box as `this`, not
  // the box. `value` must therefore be a non-null box.
  void* self = mono_object_unbox(value);
  switch (kind) {
    case JsonKind::DateTime: {
      static MonoMethod* format = Corlib("System.DateTime:ToString(string,System.IFormatProvider)");
      void* args[] = {engine::ClrStringFromUtf8(kIsoDate), InvariantCulture(path)};
      return TextOf(Call(format, self, args, path, "the date cannot be written"));
    }
    case JsonKind::Decimal: {
      static MonoMethod* format = Corlib("System.Decimal:ToString(System.IFormatProvider)");
      void* args[] = {InvariantCulture(path)};
      return TextOf(Call(format, self, args, path, "the decimal cannot be written"));
    }
    default: {
      static MonoMethod* format = Corlib("System.Guid:ToString()");
      return TextOf(Call(format, self, nullptr, path, "the Guid cannot be written"));
    }
  }
}

MonoObject* JsonRuntimeValues::Parse(const std::string& text, JsonKind kind, MonoClass* type,
                                     const JsonPath& path) {
  const std::string what = "\"" + text + "\" is not " + engine::ClrType::NameOf(type);
  MonoString* managed = engine::ClrStringFromUtf8(text);
  MonoObject* result = nullptr;
  switch (kind) {
    case JsonKind::DateTime: {
      static MonoMethod* parse = Corlib(
          "System.DateTime:Parse(string,System.IFormatProvider,System.Globalization.DateTimeStyles)");
      // Mono takes value type arguments by address and references as the object pointer itself,
      // hence `&styles` beside a plain `managed`.
      int styles = kRoundtripKind;
      void* args[] = {managed, InvariantCulture(path), &styles};
      result = Call(parse, nullptr, args, path, what);
      break;
    }
    case JsonKind::Decimal: {
      static MonoMethod* parse =
          Corlib("System.Decimal:Parse(string,System.Globalization.NumberStyles,System.IFormatProvider)");
      // The exponent must be allowed for numbers such as "1e3", read as 1000; Decimal's default
      // style refuses them.
      int styles = kFloatStyle;
      void* args[] = {managed, &styles, InvariantCulture(path)};
      result = Call(parse, nullptr, args, path, what);
      break;
    }
    default: {
      static MonoMethod* parse = Corlib("System.Guid:Parse(string)");
      void* args[] = {managed};
      result = Call(parse, nullptr, args, path, what);
      break;
    }
  }
  // `kind` chose the parser and `type` is what the caller will store, so a pair that disagrees,
  // such as DateTime with the class of Guid, fails here.
  if (result == nullptr || mono_object_get_class(result) != type) path.Fail(what);
  return result;
}

}  // namespace quarle
