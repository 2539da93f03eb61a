#pragma once
// How the asset front turns the short paths callers use into bundle and asset names. The
// folder and extension texts ("Materials/", ".template", ...) are part of the bundle names,
// not file-system paths.
//   LoadAsset("UI/Icons", ...)        -> "ui/icons.brund3d"  (the suffix is always appended)
//   LoadTemplate("UI/UIRoot", "")     -> "ui/uiroot.template.brund3d", asset "UIRoot"
//   LoadMaterial("Fx/Glow")           -> "materials/fx/glow.mat.brund3d", asset "Glow"
//   UnloadAssetBundle("UI/Icons.brund3d") -> "ui/icons.brund3d" (not appended twice)

#include <string>
#include <string_view>

namespace quarle {

struct BundleNames {
  // Lower case by the Unicode simple case mapping (what the platform's culture rules do for
  // every letter a path holds); bytes that are not valid UTF-8 are kept as they are.
  static std::string ToLower(std::string_view text);
  // lower-case(path) + ".brund3d".
  static std::string ForAsset(std::string_view path);
  // lower-case(path + ".template") + ".brund3d".
  static std::string ForTemplate(std::string_view path);
  // ".brund3d" appended unless the name ends with it (case-sensitive), then lower-cased.
  static std::string ForUnload(std::string_view name);
  // The part after the last '/', all of it when there is none; case kept.
  static std::string LastPathElement(std::string_view path);
};

}  // namespace quarle
