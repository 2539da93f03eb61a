/*
 * Resolves a full type name to a class by searching the metadata of one loaded assembly. FindType
 * gets the outermost class through Image(), then goes down through the nested classes one name at
 * a time. Without an assembly the answers are null or empty rather than errors.
 */
#include "engine/clr/clr_assembly.h"

#include <mono/metadata/assembly.h>
#include <mono/metadata/class.h>

#include <string>

namespace quarle::engine {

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
  // Without a separator nestedAt is npos and substr takes the whole name. "A.B/C" gives outer
  // "A.B", space "A", name "B" and rest "C".
  const std::string_view outer = fullName.substr(0, nestedAt);
  const std::size_t dot = outer.rfind('.');
  const std::string space(dot == std::string_view::npos ? std::string_view() : outer.substr(0, dot));
  const std::string name(dot == std::string_view::npos ? outer : outer.substr(dot + 1));
  MonoClass* type = mono_class_from_name(Image(), space.c_str(), name.c_str());

  std::string_view rest =
      nestedAt == std::string_view::npos ? std::string_view() : fullName.substr(nestedAt + 1);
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
    // A part that matches no nested class leaves null here, which ends the loop and yields an
    // empty type.
    type = found;
    rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
  }
  return type != nullptr ? ClrType(domain_, type) : ClrType();
}

}  // namespace quarle::engine
