// Internal calls of Quarle.Native.SceneNative: scene objects, components and transforms as the
// hot-fix code reaches them, by instance id.
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <mono/metadata/reflection.h>

#include <stdexcept>
#include <string>

#include "engine/clr/clr_runtime.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/core/template_source.h"
#include "hotfix/framework_classes.h"
#include "hotfix/managed_assets.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"

namespace quarle {
namespace {

using engine::GameObject;
using engine::RectTransform;
using engine::Transform;

// The text is used only in Live's error messages. The match is on the exact type, so a T without a
// line here, engine::Object included, is reported as plain "Object"; a new kind used with Live
// needs its own line to be named properly.
template <typename T>
const char* KindName() {
  if constexpr (std::is_same_v<T, GameObject>) return "GameObject";
  if constexpr (std::is_same_v<T, engine::Component>) return "Component";
  if constexpr (std::is_same_v<T, Transform>) return "Transform";
  if constexpr (std::is_same_v<T, RectTransform>) return "RectTransform";
  return "Object";
}

// The live object of that id, or a clear error for a destroyed one (game code touching an
// object after Destroy) or one of another kind.
template <typename T>
T& Live(std::int32_t id) {
  // The id is looked up anew on each call and no pointer is kept between calls, so an object
  // destroyed since the last call is noticed here instead of being reached through a stale
  // pointer.
  engine::Object* object = engine::Object::FindById(id);
  if (object == nullptr) {
    throw std::logic_error(std::string("the ") + KindName<T>() + " (instance id " + std::to_string(id) +
                           ") has been destroyed but is still being used");
  }
  // The cast accepts derived types, so Live<engine::Component> takes the id of any component. A
  // wrong kind raises invalid_argument while a destroyed object raises logic_error, which keeps
  // the two failures apart.
  auto* typed = dynamic_cast<T*>(object);
  if (typed == nullptr) throw std::invalid_argument(object->name() + " is not a " + KindName<T>());
  return *typed;
}

// Id 0 means "no object" and gives null. Any other id must be live: a destroyed parent is an error
// and does not silently turn into "no parent".
template <typename T>
T* LiveOrNull(std::int32_t id) {
  return id == 0 ? nullptr : &Live<T>(id);
}

// Resolves the managed Type object that the caller passes to the class its result is to be wrapped
// in. Component itself and classes derived from it are accepted; a null type ends in the same
// error as an unrelated class.
MonoClass* WrapperClass(MonoReflectionType* wrapper) {
  MonoClass* requested =
      wrapper != nullptr ? mono_class_from_mono_type(mono_reflection_type_get_type(wrapper)) : nullptr;
  MonoClass* component = FrameworkClasses::Find("Component");
  // The null test has to come first, because the subclass check needs a class to work on. Its last
  // argument, false, leaves interfaces out of the check.
  if (requested == nullptr ||
      (requested != component && !mono_class_is_subclass_of(requested, component, false)))
    throw std::invalid_argument("a component wrapper must be a framework class derived from Component");
  return requested;
}

// The operation only prefixes the error, as in "GetComponent: no component type is named 'Foo'".
// The entry is returned by reference, not copied; GetComponent uses its type test and AddComponent
// its add function.
const ManagedComponentTypes::Entry& TypeNamed(MonoString* typeName, const char* operation) {
  const std::string name = TextOf(typeName);
  const ManagedComponentTypes::Entry* entry = ManagedComponentTypes::Find(name);
  if (entry == nullptr)
    throw std::invalid_argument(std::string(operation) + ": no component type is named '" + name + "'");
  return *entry;
}

// An asset whose bundle was unloaded with its assets reads as gone.
MonoBoolean IsAlive(std::int32_t id) {
  // Id 0 is answered without a lookup. A missing object is an ordinary false here, not an error as
  // in Live, so managed code can ask about an object that is already destroyed.
  if (id == 0) return false;
  const engine::Object* object = engine::Object::FindById(id);
  // Casting a null object gives a null asset, so a failed lookup passes through here and is caught
  // by the first half of the test below. An object that is no asset counts as alive as soon as it
  // is found.
  const auto* asset = dynamic_cast<const engine::Asset*>(object);
  return object != nullptr && (asset == nullptr || !asset->unloaded());
}

// A component's name is its scene object's, as game code expects.
engine::Object& Named(std::int32_t id) {
  engine::Object& object = Live<engine::Object>(id);
  // A component that has no scene object falls through and answers with its own name.
  if (auto* component = dynamic_cast<engine::Component*>(&object);
      component != nullptr && component->gameObject())
    return *component->gameObject();
  return object;
}

MonoString* GetName(std::int32_t id) {
  return NativeCall([&] { return ManagedText(Named(id).name()); });
}

// Because Named redirects a component to its scene object, setting the name through one component
// renames the object, and with it the name read through each of its other components.
void SetName(std::int32_t id, MonoString* name) {
  NativeCall([&] { Named(id).SetName(TextOf(name)); });
}

// Looks the id up directly and not with Live, since Live would throw for an object that is already
// gone.
void Destroy(std::int32_t id, MonoBoolean immediate) {
  NativeCall([&] {
    engine::Object* object = engine::Object::FindById(id);
    if (object == nullptr) return;  // destroying twice is harmless
    if (immediate) {
      engine::Object::DestroyImmediate(object);
    } else {
      engine::Object::Destroy(object);
    }
  });
}

// The template lookup comes first, and only an id it does not know is taken for a live scene
// object. In both branches parent id 0 means no parent, and a destroyed parent throws before
// Instantiate is entered, so no copy is left behind.
MonoObject* Instantiate(std::int32_t originalId, std::int32_t parentId) {
  return NativeCall([&] {
    // An object template loaded with LoadAsset<GameObject> is copied as its document says.
    if (auto tpl = ManagedAssets::Find<engine::GameObjectTemplate>(originalId))
      return FrameworkClasses::Wrap(engine::TemplateSource(tpl).Instantiate(LiveOrNull<Transform>(parentId)));
    // The original is resolved before the parent, so when both ids are stale the error names the
    // original.
    const GameObject& original = Live<GameObject>(originalId);
    return FrameworkClasses::Wrap(GameObject::Instantiate(&original, LiveOrNull<Transform>(parentId)));
  });
}

void DontDestroyOnLoad(std::int32_t id) {
  NativeCall([&] {
    engine::Object& object = Live<engine::Object>(id);
    if (auto* component = dynamic_cast<engine::Component*>(&object)) {
      component->gameObject()->DontDestroyOnLoad();
    } else {
      // A component stands for its scene object above; anything else must be a scene object
      // itself. Going through Live again turns another kind, such as an asset, into a "not a
      // GameObject" error.
      Live<GameObject>(id).DontDestroyOnLoad();
    }
  });
}

// The transform kind is chosen at creation, and the object starts without a parent. The answer is
// the new object's instance id, not a wrapper as Instantiate gives.
std::int32_t CreateGameObject(MonoString* name, MonoBoolean rect) {
  return NativeCall([&] {
    const auto kind = rect ? engine::TransformKind::Rect : engine::TransformKind::Plain;
    return GameObject::Create(TextOf(name), nullptr, kind)->GetInstanceID();
  });
}

MonoObject* Find(MonoString* name) {
  return NativeCall([&] { return FrameworkClasses::Wrap(GameObject::Find(TextOf(name))); });
}

// Selector 0 reads the object's own flag; any other value reads the state that takes its ancestors
// into account. The lambda's return type is spelled out so that it yields a MonoBoolean and not a
// C++ bool.
MonoBoolean GetActive(std::int32_t id, std::int32_t which) {
  return NativeCall([&]() -> MonoBoolean {
    const GameObject& object = Live<GameObject>(id);
    return which == 0 ? object.activeSelf() : object.activeInHierarchy();
  });
}

void SetActive(std::int32_t id, MonoBoolean active) {
  NativeCall([&] { Live<GameObject>(id).SetActive(active != 0); });
}

MonoObject* GetTransform(std::int32_t id) {
  return NativeCall([&] { return FrameworkClasses::Wrap(Live<GameObject>(id).transform()); });
}

// Object, type name and wrapper are checked before the search, so a bad argument throws even when
// the object has no such component. Null therefore has one meaning: the object is live, but none
// of its components is of that type.
MonoObject* GetComponent(std::int32_t id, MonoString* typeName, MonoReflectionType* wrapper) {
  return NativeCall([&]() -> MonoObject* {
    const GameObject& object = Live<GameObject>(id);
    const ManagedComponentTypes::Entry& type = TypeNamed(typeName, "GetComponent");
    MonoClass* requested = WrapperClass(wrapper);
    for (const auto& component : object.components()) {
      // The first match in component order wins when the object has several of the type. The
      // component is wrapped as the class the caller asked for.
      if (type.is(*component)) return FrameworkClasses::Wrap(component.get(), requested);
    }
    return nullptr;
  });
}

// The checks all come before the add, so a wrong type name or wrapper class leaves the object as
// it was.
MonoObject* AddComponent(std::int32_t id, MonoString* typeName, MonoReflectionType* wrapper) {
  return NativeCall([&] {
    GameObject& object = Live<GameObject>(id);
    const ManagedComponentTypes::Entry& type = TypeNamed(typeName, "AddComponent");
    MonoClass* requested = WrapperClass(wrapper);
    // An entry may lack an add function. Such a type can still be found with GetComponent, but it
    // cannot be created from managed code.
    if (!type.add) throw std::invalid_argument("AddComponent: a " + TextOf(typeName) + " cannot be added");
    return FrameworkClasses::Wrap(type.add(object), requested);
  });
}

MonoObject* GetGameObject(std::int32_t componentId) {
  return NativeCall(
      [&] { return FrameworkClasses::Wrap(Live<engine::Component>(componentId).gameObject()); });
}

MonoBoolean GetEnabled(std::int32_t componentId) {
  return NativeCall([&]() -> MonoBoolean { return Live<engine::Component>(componentId).enabled(); });
}

void SetEnabled(std::int32_t componentId, MonoBoolean enabled) {
  NativeCall([&] { Live<engine::Component>(componentId).SetEnabled(enabled != 0); });
}

MonoObject* GetParent(std::int32_t id) {
  return NativeCall([&] { return FrameworkClasses::Wrap(Live<Transform>(id).parent()); });
}

// Parent id 0 detaches the transform from its parent. The flag is handed on to the engine as a
// bool.
void SetParent(std::int32_t id, std::int32_t parentId, MonoBoolean worldPositionStays) {
  NativeCall([&] {
    Transform& transform = Live<Transform>(id);
    Transform* parent = LiveOrNull<Transform>(parentId);
    // Refuses a move that would close a loop in the hierarchy. With B under A, making B the parent
    // of A fails, because B is a child of A; making A its own parent is refused too, as the
    // message says. A null parent cannot form a loop and skips the test.
    if (parent != nullptr && parent->IsChildOf(&transform))
      throw std::invalid_argument("SetParent: " + parent->name() + " is " + transform.name() +
                                  " or inside it");
    transform.SetParent(parent, worldPositionStays != 0);
  });
}

std::int32_t GetChildCount(std::int32_t id) {
  return NativeCall([&] { return Live<Transform>(id).childCount(); });
}

MonoObject* GetChild(std::int32_t id, std::int32_t index) {
  return NativeCall([&] {
    const Transform& transform = Live<Transform>(id);
    // Valid indexes run from 0 to childCount - 1: with 3 children, 2 is accepted while 3 and -1
    // throw. A transform without children rejects each index.
    if (index < 0 || index >= transform.childCount()) {
      throw std::invalid_argument("GetChild: index " + std::to_string(index) + " is out of range (" +
                                  std::to_string(transform.childCount()) + " children)");
    }
    return FrameworkClasses::Wrap(transform.GetChild(index));
  });
}

MonoObject* FindChild(std::int32_t id, MonoString* path) {
  return NativeCall([&] { return FrameworkClasses::Wrap(Live<Transform>(id).Find(TextOf(path))); });
}

std::int32_t GetSiblingIndex(std::int32_t id) {
  return NativeCall([&] { return Live<Transform>(id).GetSiblingIndex(); });
}

// Two negative values are commands, not positions: -1 moves the transform to the end and -2 to the
// front. Any other value goes to the engine unchanged, without a range check here.
void SetSiblingIndex(std::int32_t id, std::int32_t index) {
  NativeCall([&] {
    Transform& transform = Live<Transform>(id);
    if (index == -1) {
      transform.SetAsLastSibling();
    } else if (index == -2) {
      transform.SetAsFirstSibling();
    } else {
      transform.SetSiblingIndex(index);
    }
  });
}

// Ancestor id 0 answers false, and since the test stops there, the first id is not even looked up.
// A destroyed ancestor is an error, not false.
MonoBoolean IsChildOf(std::int32_t id, std::int32_t ancestorId) {
  return NativeCall([&]() -> MonoBoolean {
    Transform* ancestor = LiveOrNull<Transform>(ancestorId);
    return ancestor != nullptr && Live<Transform>(id).IsChildOf(ancestor);
  });
}

// The vectors of a transform (Transform.cs) and of a rectangle transform (RectTransform.cs), in
// the order of their selectors; a member without a setter is read-only.
template <typename Owner, typename Vector>
struct VectorMember {
  Vector (Owner::*get)() const;
  void (Owner::*set)(Vector);
};

// The position in the table is the selector: 0 is localPosition, 3 is localEulerAngles and 4 is
// lossyScale, which can only be read. Reordering or inserting entries would make managed code read
// and write the wrong vector without an error.
const VectorMember<Transform, engine::Vector3> kTransformVectors[] = {
    {&Transform::localPosition, &Transform::SetLocalPosition},
    {&Transform::position, &Transform::SetPosition},
    {&Transform::localScale, &Transform::SetLocalScale},
    {&Transform::localEulerAngles, &Transform::SetLocalEulerAngles},
    {&Transform::lossyScale, nullptr},
};

// Selectors run from 0 for anchorMin to 6 for offsetMax, and each entry has a setter. The order is
// shared with the managed side just as above.
const VectorMember<RectTransform, engine::Vector2> kRectVectors[] = {
    {&RectTransform::anchorMin, &RectTransform::SetAnchorMin},
    {&RectTransform::anchorMax, &RectTransform::SetAnchorMax},
    {&RectTransform::pivot, &RectTransform::SetPivot},
    {&RectTransform::sizeDelta, &RectTransform::SetSizeDelta},
    {&RectTransform::anchoredPosition, &RectTransform::SetAnchoredPosition},
    {&RectTransform::offsetMin, &RectTransform::SetOffsetMin},
    {&RectTransform::offsetMax, &RectTransform::SetOffsetMax},
};

// N is deduced from the table itself, so the bound follows when an entry is added: selectors 0 to
// 4 are valid for a Transform and 0 to 6 for a RectTransform.
template <typename Owner, typename Vector, std::size_t N>
const VectorMember<Owner, Vector>& MemberAt(const VectorMember<Owner, Vector> (&members)[N],
                                            std::int32_t which) {
  if (which < 0 || static_cast<std::size_t>(which) >= N) throw std::invalid_argument("no such vector member");
  return members[which];
}

template <typename Owner, typename Vector, std::size_t N>
void GetVector(const VectorMember<Owner, Vector> (&members)[N], std::int32_t id, std::int32_t which,
               Vector* value) {
  // The outer parentheses are needed because a call binds tighter than the member-pointer
  // operator. The target is written only after the lookups and the getter have succeeded, so a
  // failed call leaves it untouched.
  NativeCall([&] { *value = (Live<Owner>(id).*MemberAt(members, which).get)(); });
}

// The selector and its setter are checked before the object is looked up. Selector 4 of a
// Transform is thus refused as not settable even when the id is stale.
template <typename Owner, typename Vector, std::size_t N>
void SetVector(const VectorMember<Owner, Vector> (&members)[N], std::int32_t id, std::int32_t which,
               const Vector* value) {
  NativeCall([&] {
    const VectorMember<Owner, Vector>& member = MemberAt(members, which);
    if (member.set == nullptr) throw std::invalid_argument("this vector member cannot be set");
    (Live<Owner>(id).*member.set)(*value);
  });
}

// The four functions from here on fix the templates to one table and one vector type each, which
// gives registration a plain function address. The vector itself travels through a pointer.
void GetVector3(std::int32_t id, std::int32_t which, engine::Vector3* value) {
  GetVector(kTransformVectors, id, which, value);
}
void SetVector3(std::int32_t id, std::int32_t which, const engine::Vector3* value) {
  SetVector(kTransformVectors, id, which, value);
}
// The table belongs to RectTransform, so the id of a plain Transform is refused as the wrong kind.
void GetVector2(std::int32_t id, std::int32_t which, engine::Vector2* value) {
  GetVector(kRectVectors, id, which, value);
}
void SetVector2(std::int32_t id, std::int32_t which, const engine::Vector2* value) {
  SetVector(kRectVectors, id, which, value);
}

}  // namespace

// Ties each function to the managed method of the same name. The names carry no parameter list, so
// nothing here compares a function's C++ signature with its managed declaration; both have to be
// changed together.
void RegisterSceneNatives() {
  using engine::ClrRuntime;
  const std::string prefix = "Quarle.Native.SceneNative::";
  ClrRuntime::AddInternalCall(prefix + "IsAlive", &IsAlive);
  ClrRuntime::AddInternalCall(prefix + "GetName", &GetName);
  ClrRuntime::AddInternalCall(prefix + "SetName", &SetName);
  ClrRuntime::AddInternalCall(prefix + "Destroy", &Destroy);
  ClrRuntime::AddInternalCall(prefix + "Instantiate", &Instantiate);
  ClrRuntime::AddInternalCall(prefix + "DontDestroyOnLoad", &DontDestroyOnLoad);
  ClrRuntime::AddInternalCall(prefix + "CreateGameObject", &CreateGameObject);
  ClrRuntime::AddInternalCall(prefix + "Find", &Find);
  ClrRuntime::AddInternalCall(prefix + "GetActive", &GetActive);
  ClrRuntime::AddInternalCall(prefix + "SetActive", &SetActive);
  ClrRuntime::AddInternalCall(prefix + "GetTransform", &GetTransform);
  ClrRuntime::AddInternalCall(prefix + "GetComponent", &GetComponent);
  ClrRuntime::AddInternalCall(prefix + "AddComponent", &AddComponent);
  ClrRuntime::AddInternalCall(prefix + "GetGameObject", &GetGameObject);
  ClrRuntime::AddInternalCall(prefix + "GetEnabled", &GetEnabled);
  ClrRuntime::AddInternalCall(prefix + "SetEnabled", &SetEnabled);
  ClrRuntime::AddInternalCall(prefix + "GetParent", &GetParent);
  ClrRuntime::AddInternalCall(prefix + "SetParent", &SetParent);
  ClrRuntime::AddInternalCall(prefix + "GetChildCount", &GetChildCount);
  ClrRuntime::AddInternalCall(prefix + "GetChild", &GetChild);
  ClrRuntime::AddInternalCall(prefix + "FindChild", &FindChild);
  ClrRuntime::AddInternalCall(prefix + "GetSiblingIndex", &GetSiblingIndex);
  ClrRuntime::AddInternalCall(prefix + "SetSiblingIndex", &SetSiblingIndex);
  ClrRuntime::AddInternalCall(prefix + "IsChildOf", &IsChildOf);
  ClrRuntime::AddInternalCall(prefix + "GetVector3", &GetVector3);
  ClrRuntime::AddInternalCall(prefix + "SetVector3", &SetVector3);
  ClrRuntime::AddInternalCall(prefix + "GetVector2", &GetVector2);
  ClrRuntime::AddInternalCall(prefix + "SetVector2", &SetVector2);
}

}  // namespace quarle
