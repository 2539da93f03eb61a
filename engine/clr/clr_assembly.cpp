/*
 * Answers queries about one loaded assembly from Mono's metadata: its name, its types by full
 * name, and the internal calls it declares. Each query starts from the stored assembly pointer and
 * keeps nothing it finds, so a repeated search walks the metadata again. Without an assembly the
 * results are null or empty rather than an error.
 */
#include "engine/clr/clr_assembly.h"

#include <mono/metadata/assembly.h>
#include <mono/metadata/attrdefs.h>
#include <mono/metadata/blob.h>
#include <mono/metadata/class.h>
#include <mono/metadata/loader.h>
#include <mono/metadata/metadata.h>
#include <mono/metadata/tokentype.h>

#include <set>
#include <string>

namespace quarle::engine {
namespace {

std::string QualifiedName(MonoClass* type) {
  const std::string space = mono_class_get_namespace(type);
  return space.empty() ? mono_class_get_name(type) : space + "." + mono_class_get_name(type);
}

// The class part of an internal call's name as the runtime builds it when it looks one up: a
// nested class after the class it is directly nested in, and no further out.
std::string RuntimeClassName(MonoClass* type) {
  MonoClass* outer = mono_class_get_nesting_type(type);
  // With class A in namespace N holding B, and B holding C, C gives "B/C" and not "N.A/B/C": a
  // nested class normally has no namespace of its own in the metadata.
  return outer != nullptr ? QualifiedName(outer) + "/" + QualifiedName(type) : QualifiedName(type);
}

}  // namespace

MonoImage* ClrAssembly::Image() const {
  return assembly_ != nullptr ? mono_assembly_get_image(assembly_) : nullptr;
}

std::string ClrAssembly::Name() const {
  if (assembly_ == nullptr) return {};
  const char* name = mono_assembly_name_get_name(mono_assembly_get_name(assembly_));
  return name != nullptr ? name : "";
}

ClrType ClrAssembly::FindType(std::string_view fullName) const {
  if (assembly_ == nullptr || fullName.empty()) return {};
  // The outermost class first, then one nested class per '/' or '+'.
  const std::size_t nestedAt = fullName.find_first_of("/+");
  // "N.Outer/Inner" gives outer "N.Outer", then namespace "N" and class "Outer", and leaves
  // "Inner" for the loop below. Without a separator, nestedAt is npos and outer is the whole name.
  const std::string_view outer = fullName.substr(0, nestedAt);
  const std::size_t dot = outer.rfind('.');
  const std::string space(dot == std::string_view::npos ? std::string_view() : outer.substr(0, dot));
  const std::string name(dot == std::string_view::npos ? outer : outer.substr(dot + 1));
  MonoClass* type = mono_class_from_name(Image(), space.c_str(), name.c_str());

  std::string_view rest =
      nestedAt == std::string_view::npos ? std::string_view() : fullName.substr(nestedAt + 1);
  // A level that is not found sets type to null, which ends the walk with an empty result. A
  // trailing separator leaves nothing to search for, so "Outer/" finds Outer.
  while (type != nullptr && !rest.empty()) {
    const std::size_t next = rest.find_first_of("/+");
    const std::string_view part = rest.substr(0, next);
    MonoClass* found = nullptr;
    void* iterator = nullptr;
    while (MonoClass* nested = mono_class_get_nested_types(type, &iterator)) {
      if (part == mono_class_get_name(nested)) {
        found = nested;
        break;
      }
    }
    type = found;
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return type != nullptr ? ClrType(domain_, type) : ClrType();
}

std::vector<std::string> ClrAssembly::InternalCallNames() const {
  // Overloads give the same name, so the set folds them into one entry besides sorting.
  std::set<std::string> names;
  MonoImage* image = Image();
  if (image == nullptr) return {};
  // Every type definition, nested ones included (row 1 is the module's pseudo-type).
  const int rows = mono_image_get_table_rows(image, MONO_TABLE_TYPEDEF);
  for (int row = 2; row <= rows; ++row) {
    MonoClass* type = mono_class_get(image, MONO_TOKEN_TYPE_DEF | row);
    // A class Mono cannot load is skipped with its methods; the others are still listed.
    if (type == nullptr) continue;
    void* iterator = nullptr;
    while (MonoMethod* method = mono_class_get_methods(type, &iterator)) {
      std::uint32_t implementation = 0;
      mono_method_get_flags(method, &implementation);
      if ((implementation & MONO_METHOD_IMPL_ATTR_INTERNAL_CALL) != 0)
        names.insert(RuntimeClassName(type) + "::" + mono_method_get_name(method));
    }
  }
  return {names.begin(), names.end()};
}

}  // namespace quarle::engine
