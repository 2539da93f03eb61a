#pragma once
// Names the UI components of a screen for the game code: each entry pairs a name with a
// referenced engine object and the type name of that object. Filled in the template; the
// framework itself only carries it.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/object_ref.h"

namespace quarle {

struct OutletInfo {
  std::string Name;
  std::string ComponentType;
  engine::ObjectRef<engine::Object> Object;
};

class UIOutlet : public engine::ComponentOf<UIOutlet> {
 public:
  std::vector<OutletInfo> OutletInfos;

  // Entries: {"Name": ..., "ComponentType": "Button", "Object": {"ref": "path"}}. The
  // reference names an object of the template; the entry takes that object's component of
  // the named type ("GameObject" for the object itself), or nothing when it has none.
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;
};

}  // namespace quarle
