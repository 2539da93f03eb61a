/*
 * Turns JSON into object hierarchies in stages. Parsing is a separate call that bounds size and
 * depth. Building then makes the whole tree inactive and notes where each component's fields lie,
 * reads those fields once every object exists, and applies the root's active flag last. A
 * std::exception raised while building or reading destroys the partial tree and leaves as a
 * std::runtime_error. Component factories and the asset resolver are process-wide, so they must be
 * in place before a document that needs them is built.
 */
#include "engine/core/document.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/core/json_depth.h"
#include "engine/core/rect_transform.h"

namespace quarle::engine {
namespace {

// A static inside the function is constructed at first use, so a static initialiser in another
// source file can register a type whatever the initialisation order.
std::unordered_map<std::string, ComponentRegistry::Factory>& Factories() {
  static std::unordered_map<std::string, ComponentRegistry::Factory> factories;
  return factories;
}

DocumentReader::AssetResolver& Resolver() {
  static DocumentReader::AssetResolver resolver;
  return resolver;
}

// A missing or too short array yields `fallback`, but a text element makes get<float> throw, which
// the builder reports with the object's path.
Vector2 ReadVec2(const nlohmann::json& j, Vector2 fallback) {
  if (!j.is_array() || j.size() < 2) return fallback;
  return {j[0].get<float>(), j[1].get<float>()};
}

Vector3 ReadVec3(const nlohmann::json& j, Vector3 fallback) {
  if (!j.is_array() || j.size() < 2) return fallback;
  // Two elements are enough: [4, 7] gives (4, 7, 0). The absent z is 0 and is not taken from
  // `fallback`.
  return {j[0].get<float>(), j[1].get<float>(), j.size() > 2 ? j[2].get<float>() : 0.0f};
}

void ReadTransform(const nlohmann::json& t, Transform& transform) {
  if (t.contains("position")) transform.SetLocalPosition(ReadVec3(t["position"], {}));
  if (t.contains("euler")) transform.SetLocalEulerAngles(ReadVec3(t["euler"], {}));
  if (t.contains("scale")) transform.SetLocalScale(ReadVec3(t["scale"], Vector3::one()));
}

void ReadRect(const nlohmann::json& r, RectTransform& rt) {
  // An absent key gives a null value, which ReadVec2 answers with the current setting, so a
  // document lists just the rectangle values it changes.
  rt.SetAnchorMin(ReadVec2(r.value("anchorMin", nlohmann::json()), rt.anchorMin()));
  rt.SetAnchorMax(ReadVec2(r.value("anchorMax", nlohmann::json()), rt.anchorMax()));
  rt.SetPivot(ReadVec2(r.value("pivot", nlohmann::json()), rt.pivot()));
  rt.SetSizeDelta(ReadVec2(r.value("sizeDelta", nlohmann::json()), rt.sizeDelta()));
  rt.SetAnchoredPosition(ReadVec2(r.value("anchoredPosition", nlohmann::json()), rt.anchoredPosition()));
  if (r.contains("scale")) rt.SetLocalScale(ReadVec3(r["scale"], Vector3::one()));
  if (r.contains("euler")) rt.SetLocalEulerAngles(ReadVec3(r["euler"], {}));
}

// A component whose fields are still to be read. `fields` points into the caller's document, which
// must stay alive and unchanged until ReadFields has run.
struct Pending {
  Component* component;
  const nlohmann::json* fields;
};

// `path` names the object's parent within the document ("" for the root), so an error names
// the object as `click` and a scene tree do ("Root/Panel/Icon").
GameObject* BuildInactive(const nlohmann::json& doc, Transform* parent, std::vector<Pending>& pending,
                          int depth, const std::string& parentPath) {
  if (!doc.is_object()) throw std::runtime_error("object document is not a JSON object");
  const auto named = doc.find("name");
  if (named != doc.end() && !named->is_string())
    throw std::runtime_error("object document's name is not a text");
  const std::string name = named != doc.end() ? named->get<std::string>() : std::string("GameObject");
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  // The root has depth 1, so with a limit of 64 an object at depth 64 is built and one at 65 is
  // refused. Checked before Create, so this level has nothing to destroy yet.
  if (depth > kMaxObjectDepth)
    throw std::runtime_error("object '" + name + "' lies deeper than " + std::to_string(kMaxObjectDepth) +
                             " levels");
  const bool rect = doc.contains("rect");
  GameObject* object = GameObject::Create(name, parent, rect ? TransformKind::Rect : TransformKind::Plain);
  // Built inactive so no Awake runs before every field is read.
  object->SetActive(false);
  try {
    if (rect)
      ReadRect(doc["rect"], *object->rectTransform());
    else if (doc.contains("transform"))
      ReadTransform(doc["transform"], *object->transform());
    // Iterate the document itself: pending fields point into it until they are read.
    static const nlohmann::json kNone = nlohmann::json::array();
    // Both arms are lvalues of the same type, so this binds to the document's own array. A
    // temporary as the fallback would make a copy that dies with this call, leaving `pending` with
    // dangling pointers.
    const nlohmann::json& components = doc.contains("components") ? doc["components"] : kNone;
    const nlohmann::json& children = doc.contains("children") ? doc["children"] : kNone;
    for (const auto& c : components) {
      const std::string type = c.value("type", std::string());
      std::unique_ptr<Component> component = ComponentRegistry::Create(type);
      if (!component)
        throw std::runtime_error("object '" + path + "': unknown component type '" + type + "'");
      // Set before the component is attached: without a game object SetEnabled changes just the
      // flag and calls no hook.
      if (c.contains("enabled")) component->SetEnabled(c["enabled"].get<bool>());
      Component* raw = object->AddComponent(std::move(component));
      if (c.contains("fields")) pending.push_back({raw, &c["fields"]});
    }
    for (const auto& child : children) {
      GameObject* built = BuildInactive(child, object->transform(), pending, depth + 1, path);
      built->SetActive(child.value("active", true));  // the parent is inactive: no calls yet
    }
  } catch (const nlohmann::json::exception& e) {
    // Every level destroys its own object on the way out. The path is added here once: the
    // runtime_error thrown next reaches the outer levels through the branch below, which passes it
    // on unchanged.
    Object::DestroyImmediate(object);
    throw std::runtime_error("object '" + path + "': " + e.what());
  } catch (...) {
    Object::DestroyImmediate(object);
    throw;
  }
  return object;
}

}  // namespace

nlohmann::json ParseDocument(std::string_view text, int maxDepth) {
  // Checked before parsing, so an oversized text costs no tree. A text of exactly the limit is
  // accepted.
  if (text.size() > kMaxDocumentBytes)
    throw std::runtime_error(std::to_string(text.size()) + " bytes, more than the " +
                             std::to_string(kMaxDocumentBytes) + " a document may be");
  try {
    return ParseJsonWithinDepth(text, maxDepth);
  } catch (const nlohmann::json::exception& e) {
    // The depth refusal is itself a JSON parse error, so it must be told apart before the general
    // syntax message is used.
    if (IsJsonDepthError(e))
      throw std::runtime_error("nested deeper than " + std::to_string(maxDepth) + " levels");
    throw std::runtime_error(std::string("not valid JSON: ") + e.what());
  }
}

void ComponentRegistry::Register(const std::string& typeName, Factory factory) {
  // Registering a name again replaces its earlier factory.
  Factories()[typeName] = std::move(factory);
}

bool ComponentRegistry::Has(const std::string& typeName) { return Factories().count(typeName) != 0; }

std::vector<std::string> ComponentRegistry::Names() {
  std::vector<std::string> names;
  for (const auto& [name, factory] : Factories()) names.push_back(name);
  // The map has no fixed order; sorting makes the list the same on every call.
  std::sort(names.begin(), names.end());
  return names;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& typeName) {
  auto it = Factories().find(typeName);
  // An unknown name is no error here; BuildInactive turns the nullptr into one that names the
  // object.
  return it == Factories().end() ? nullptr : it->second();
}

GameObject* DocumentReader::Object(const nlohmann::json& ref) const {
  if (!ref.is_object() || !ref.contains("ref")) return nullptr;
  // A "ref" that is not a text throws; during ReadFields, BuildFromDocument catches that and drops
  // the tree.
  const std::string path = ref["ref"].get<std::string>();
  if (path.empty() || path == ".") return root_;
  Transform* t = root_->transform()->Find(path);
  return t != nullptr ? t->gameObject() : nullptr;
}

std::shared_ptr<engine::Asset> DocumentReader::Asset(const nlohmann::json& ref) const {
  // Calling an empty std::function would throw, so an unset resolver is tested first.
  return Resolver() ? Resolver()(ref) : nullptr;
}

void DocumentReader::SetAssetResolver(AssetResolver resolver) { Resolver() = std::move(resolver); }

GameObject* BuildFromDocument(const nlohmann::json& document, Transform* parent) {
  std::vector<Pending> pending;
  GameObject* root = BuildInactive(document, parent, pending, 1, "");
  DocumentReader reader(root);
  try {
    // Runs after the whole tree is built, so a reference can name an object that comes later in
    // the document.
    for (const Pending& p : pending) p.component->ReadFields(*p.fields, reader);
  } catch (const std::exception& e) {
    // Copied first, because `root` must not be used once it is destroyed.
    const std::string name = root->name();
    Object::DestroyImmediate(root);
    throw std::runtime_error("object '" + name + "': " + e.what());
  }
  const auto active = document.find("active");
  if (active != document.end() && !active->is_boolean()) {
    const std::string name = root->name();
    Object::DestroyImmediate(root);
    throw std::runtime_error("object '" + name + "': \"active\" is not true or false");
  }
  // A missing flag means active. This comes last, so that Awake finds fields and references
  // already filled in.
  root->SetActive(active == document.end() || active->get<bool>());
  return root;
}

}  // namespace quarle::engine
