// Internal calls of Quarle.Native.ManagerNative: Mgr.UI, Mgr.Assetbundle, Mgr.PoolMgr,
// Mgr.VersionCheck and the bundle loader's members of AssetBundleManager.
// Tasks of the managers that finish with an engine object cross through a small native task
// that wraps the object for the hot-fix code.
#include <mono/metadata/object.h>

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "assets/asset_bundle_manager.h"
#include "assets/assetbundle_mgr.h"
#include "assets/layer_manager.h"
#include "assets/pool_mgr.h"
#include "assets/res_util.h"
#include "assets/ui_adaptive.h"
#include "assets/ui_mgr.h"
#include "engine/clr/clr_runtime.h"
#include "hotfix/framework_classes.h"
#include "hotfix/hot_fix_tasks.h"
#include "hotfix/managed_assets.h"
#include "hotfix/managed_component_types.h"
#include "hotfix/native_call.h"
#include "hotfix/natives.h"
#include "shell/mgr.h"
#include "ui/canvas_adaptive.h"
#include "update/version_check_mgr.h"

namespace quarle {
namespace {

using engine::ClrObject;
using engine::ClrValue;

// A null wrapper becomes an empty ClrValue rather than a ClrObject around null.
ClrValue Wrapped(engine::Object* object) {
  MonoObject* wrapper = FrameworkClasses::Wrap(object);
  return wrapper != nullptr ? ClrValue(ClrObject(wrapper)) : ClrValue();
}

// Reads the pointer on each call, so a manager created later is found without any caching to undo.
// The entry points below use it inside NativeCall or inside a task body.
UIMgr& UI() {
  if (Mgr::UI == nullptr) throw std::logic_error("Mgr.UI has not been created");
  return *Mgr::UI;
}

// The bundle loader's counterpart of UI(), with the same error when the manager is not there.
AssetbundleMgr& Front() {
  if (Mgr::Assetbundle == nullptr) throw std::logic_error("Mgr.Assetbundle has not been created");
  return *Mgr::Assetbundle;
}

// The managers' tasks are taken inside these bodies, so each is the child of the task the
// hot-fix code awaits and starts when that one is awaited.
CTask<ClrValue> LoadScreen(std::string uiPath, std::string uiNode) {
  // The strings are the coroutine's own copies because the body may run after the internal call
  // has returned. UI() is asked again at that point, so a manager that has gone since then raises
  // its error in the task.
  engine::GameObject* screen = co_await UI().LoadUI(std::move(uiPath), std::move(uiNode));
  co_return Wrapped(screen);
}

CTask<ClrValue> LoadTemplateCopy(std::string assetBundleName, std::string assetName) {
  // The copies and the late lookup are as in LoadScreen; a null copy ends the task with an empty
  // value.
  engine::GameObject* copy = co_await Front().LoadTemplate(std::move(assetBundleName), std::move(assetName));
  co_return Wrapped(copy);
}

CTask<ClrValue> LoadText(std::string assetBundleName, std::string assetName) {
  std::shared_ptr<engine::TextAsset> asset =
      co_await Front().LoadAsset<engine::TextAsset>(std::move(assetBundleName), std::move(assetName));
  // An asset that was not found ends as an empty value, not as an error. Otherwise the managed
  // object is built from the name and the bytes, and nothing is entered in ManagedAssets.
  if (!asset) co_return ClrValue();
  co_return ClrValue(ClrObject(FrameworkClasses::NewTextAsset(asset->name(), asset->bytes)));
}

// Any other kind: its framework class (an object template as a GameObject). A read of any
// kind (Object) does not answer a text asset, which hot-fix code reads as TextAsset.
CTask<ClrValue> LoadOfKind(std::string assetBundleName, std::string assetName, engine::AssetType type) {
  std::shared_ptr<engine::Asset> asset =
      co_await Front().LoadAsset(std::move(assetBundleName), std::move(assetName), type);
  // Must come before Wrap, which would turn the text asset into a managed TextAsset and answer it.
  // With type Object and a text asset found, the result is empty; the other types go straight on.
  if (type == engine::AssetType::Object && std::dynamic_pointer_cast<engine::TextAsset>(asset))
    co_return ClrValue();
  MonoObject* wrapper = ManagedAssets::Wrap(asset);
  co_return wrapper != nullptr ? ClrValue(ClrObject(wrapper)) : ClrValue();
}

// Takes a load that the caller has already made, so here the manager is looked up in the internal
// call and not in the task. T follows from the task passed in: the material and the texture loads
// share this body.
template <typename T>
CTask<ClrValue> Loaded(CTask<std::shared_ptr<T>> load) {
  std::shared_ptr<T> asset = co_await std::move(load);
  MonoObject* wrapper = ManagedAssets::Wrap(asset);
  co_return wrapper != nullptr ? ClrValue(ClrObject(wrapper)) : ClrValue();
}

// The front has no sprite atlas for hot-fix code: the load fails before it answers one.
CTask<ClrValue> AtlasLoad(std::string assetBundleName, bool unloadAssetBundle) {
  // The result is not used; the await is there to wait for the load and to let its error through.
  co_await Front().LoadSpriteAtlas(std::move(assetBundleName), unloadAssetBundle);
  co_return ClrValue();
}

// A dynamic_cast of null is null, so an unknown id and an object of another type end in the same
// error. `member` opens the message, as in "UIAdaptive.Reset: the object is null or destroyed".
template <typename T>
T& LiveObject(std::int32_t id, const char* member) {
  auto* object = dynamic_cast<T*>(engine::Object::FindById(id));
  if (object == nullptr)
    throw std::invalid_argument(std::string(member) + ": the object is null or destroyed");
  return *object;
}

// The numbers are shared with the managed caller and must stay as they are. Nothing here throws,
// so the body needs no NativeCall; an unknown number answers false.
MonoBoolean HasManager(std::int32_t which) {
  switch (which) {
    case 0:
      return Mgr::UI != nullptr;
    case 1:
      return Mgr::Assetbundle != nullptr;
    case 2:
      return Mgr::PoolMgr != nullptr;
    case 3:
      return Mgr::VersionCheck != nullptr;
    case 4:
      return Mgr::Task != nullptr;
    case 5:
      return Mgr::MainThread != nullptr;
    default:
      return false;
  }
}

void* LoadUI(MonoString* uiPath, MonoString* uiNode, std::uint64_t* id) {
  return NativeCall([&] {
    // Called for its check alone: without it a missing manager would show up when the task runs,
    // not at this call. The managed strings are converted here too, before the task takes them.
    UI();
    return HotFixTasks::Hand(LoadScreen(TextOf(uiPath), TextOf(uiNode)), id);
  });
}

// The start-up runs both once; hot-fix code may bind the canvas again or load the root anew.
void UIInitialize() {
  NativeCall([] { UI().Initialize(); });
}

void* UIInitializeUIRoot(std::uint64_t* id) {
  // Goes to Hand as it is, without one of the wrapping tasks above. UI() runs in this call, so a
  // missing manager is reported at once.
  return NativeCall([&] { return HotFixTasks::Hand(UI().InitializeUIRoot(), id); });
}

MonoObject* GetUINode(MonoString* node) {
  // Answers at once, with no task: the node is looked up and wrapped within the call.
  return NativeCall([&] { return FrameworkClasses::Wrap(UI().GetUINode(TextOf(node))); });
}

void* UIAnim(std::int32_t targetId, std::int32_t anim, std::uint64_t* id) {
  return NativeCall([&] {
    // No target is the manager's own error, raised when the animation runs.
    auto* target = dynamic_cast<engine::GameObject*>(engine::Object::FindById(targetId));
    // The target was resolved when the call was made, not when the animation starts. An id that
    // names something other than a GameObject counts as no target.
    return HotFixTasks::Hand(UI().UIAnim(target, static_cast<EUIAnim>(anim)), id);
  });
}

void RefreshLang() {
  NativeCall([] { UI().RefreshLang(); });
}

void SetUIBgPadding(std::int32_t rectId) {
  // An id that names no live RectTransform reaches the manager as null; there is no LiveObject
  // check that would throw first.
  NativeCall(
      [&] { UI().SetUIBgPadding(dynamic_cast<engine::RectTransform*>(engine::Object::FindById(rectId))); });
}

MonoObject* GetUIRoot() {
  return NativeCall([] { return FrameworkClasses::Wrap(UI().UIRoot.Get()); });
}

// Selectors shared with UIMgr.cs: 0 canvas, 1 canvasAdaptive, 2 UICamera.
MonoObject* GetUIComponent(std::int32_t which) {
  return NativeCall([&]() -> MonoObject* {
    // Looked up before the selector is read, so a missing manager is an error for all three
    // components.
    UIMgr& ui = UI();
    // Each as its own framework class, whichever module registered the component types.
    switch (which) {
      case 0:
        return FrameworkClasses::Wrap(ui.canvas.Get(), FrameworkClasses::Find("Canvas"));
      case 1:
        return FrameworkClasses::Wrap(ui.canvasAdaptive.Get(), FrameworkClasses::Find("CanvasAdaptive"));
      // Not just 2: a number outside the list answers the camera too.
      default:
        return FrameworkClasses::Wrap(ui.UICamera.Get(), FrameworkClasses::Find("Camera"));
    }
  });
}

void SetNodePadding() {
  NativeCall([] { UI().SetNodePadding(); });
}

void* LoadTextAsset(MonoString* assetBundleName, MonoString* assetName, std::uint64_t* id) {
  return NativeCall([&] {
    // For its check alone, as in LoadUI.
    Front();
    return HotFixTasks::Hand(LoadText(TextOf(assetBundleName), TextOf(assetName)), id);
  });
}

void* LoadAssetOfKind(MonoString* assetBundleName, MonoString* assetName, MonoString* kind,
                      std::uint64_t* id) {
  return NativeCall([&] {
    Front();
    const std::string name = TextOf(kind);
    const std::optional<engine::AssetType> type = engine::ParseAssetType(name);
    // The empty optional must be tested first, since reading `*type` from it is undefined.
    // TextAsset is refused because it has its own entry point, LoadTextAsset: asking for it here
    // gives "LoadAsset<TextAsset>: TextAsset is not a kind of asset a bundle holds". Object is let
    // through, and LoadOfKind deals with text assets found that way.
    if (!type || *type == engine::AssetType::AssetBundleManifest || *type == engine::AssetType::TextAsset)
      throw std::invalid_argument("LoadAsset<" + name + ">: " + name +
                                  " is not a kind of asset a bundle holds");
    return HotFixTasks::Hand(LoadOfKind(TextOf(assetBundleName), TextOf(assetName), *type), id);
  });
}

// Needs no separate Front() check: the load is made here as the argument of Loaded, so a missing
// manager already throws in this call.
void* LoadMaterial(MonoString* assetBundleName, std::uint64_t* id) {
  return NativeCall(
      [&] { return HotFixTasks::Hand(Loaded(Front().LoadMaterial(TextOf(assetBundleName))), id); });
}

void* LoadTexture(MonoString* assetBundleName, std::uint64_t* id) {
  return NativeCall(
      [&] { return HotFixTasks::Hand(Loaded(Front().LoadTexture(TextOf(assetBundleName))), id); });
}

void* LoadTemplate(MonoString* assetBundleName, MonoString* assetName, std::uint64_t* id) {
  return NativeCall([&] {
    // The check at call time; LoadTemplateCopy looks the manager up again when it runs.
    Front();
    return HotFixTasks::Hand(LoadTemplateCopy(TextOf(assetBundleName), TextOf(assetName)), id);
  });
}

void* LoadScene(MonoString* sceneName, MonoBoolean isAdditive, std::uint64_t* id) {
  // The scene load ends with no object to wrap, so its task is handed over directly. The
  // MonoBoolean is a byte and is compared with 0 to give a bool.
  return NativeCall([&] { return HotFixTasks::Hand(Front().LoadScene(TextOf(sceneName), isAdditive != 0, {}), id); });
}

void* LoadSpriteAtlas(MonoString* assetBundleName, MonoBoolean unloadAssetBundle, std::uint64_t* id) {
  return NativeCall([&] {
    // For its check alone, so that a missing manager is not reported as a failed atlas load later.
    Front();
    return HotFixTasks::Hand(AtlasLoad(TextOf(assetBundleName), unloadAssetBundle != 0), id);
  });
}

void UnloadAssetBundle(MonoString* assetBundleName, MonoBoolean isForce, MonoBoolean unloadAssets,
                       MonoBoolean isTemplate) {
  NativeCall([&] {
    // Templates have an unload of their own in the front. The two calls take the same arguments in
    // the same order, so `isTemplate` changes the method and nothing else.
    if (isTemplate) {
      Front().UnloadTemplateAssetBundle(TextOf(assetBundleName), isForce != 0, unloadAssets != 0);
    } else {
      Front().UnloadAssetBundle(TextOf(assetBundleName), isForce != 0, unloadAssets != 0);
    }
  });
}

void UnloadDelay(MonoString* assetBundleName, std::int32_t delay, std::int32_t count) {
  NativeCall([&] { Front().UnloadDelay(TextOf(assetBundleName), delay, count); });
}

void SubReferencedCount(MonoString* assetBundleName) {
  // Goes to the static AssetBundleManager and not through Front(), so it works without
  // Mgr.Assetbundle; the dump below does as well.
  NativeCall([&] { AssetBundleManager::SubReferencedCount(TextOf(assetBundleName)); });
}

void DumpLoadedAssetBundles() {
  NativeCall([] { AssetBundleManager::DumpLoadedAssetBundles(); });
}

// Selectors shared with AssetBundleManager.cs.
float GetUnloadSetting(std::int32_t which) {
  // Flags travel as 1 or 0 so that one float signature serves the times and the switches:
  // UnloadFaultSub set to true reads as 1.0. The numbers must match those of SetUnloadSetting.
  switch (which) {
    case 0:
      return AssetBundleManager::UnloadCheckInterval;
    case 1:
      return AssetBundleManager::UnloadFaultTime;
    case 2:
      return AssetBundleManager::UnloadFaultSub ? 1.0f : 0.0f;
    default:
      return AssetBundleManager::UnloadUIAtlas ? 1.0f : 0.0f;
  }
}

void SetUnloadSetting(std::int32_t which, float value) {
  // The mirror of GetUnloadSetting. For the two flags a value other than 0 means true, so 0.5
  // switches one on.
  switch (which) {
    case 0:
      AssetBundleManager::UnloadCheckInterval = value;
      break;
    case 1:
      AssetBundleManager::UnloadFaultTime = value;
      break;
    case 2:
      AssetBundleManager::UnloadFaultSub = value != 0;
      break;
    // Takes 3 and also numbers outside the list: a selector of 7 would write UnloadUIAtlas.
    default:
      AssetBundleManager::UnloadUIAtlas = value != 0;
      break;
  }
}

// The version check's counterpart of UI(); the entry points below reach the manager through it.
VersionCheckMgr& VersionCheck() {
  if (Mgr::VersionCheck == nullptr) throw std::logic_error("Mgr.VersionCheck has not been created");
  return *Mgr::VersionCheck;
}

std::int32_t VersionCheckResVersion() {
  return NativeCall([] { return VersionCheck().ResVersion; });
}

void VersionCheckSetPhase(std::int32_t phase) {
  NativeCall([&] {
    // Checked before the cast, so that the manager gets no phase outside 0 to Finish. This relies
    // on Finish being the last enumerator: a phase added after it would be refused here. The
    // number is tested before the manager is looked up, so -1 is reported even when there is none.
    if (phase < 0 || phase > static_cast<std::int32_t>(VersionCheckMgr::Phase::Finish))
      throw std::invalid_argument("Mgr.VersionCheck.SetPhase: no phase " + std::to_string(phase));
    VersionCheck().SetPhase(static_cast<VersionCheckMgr::Phase>(phase));
  });
}

void* VersionCheckClose(std::uint64_t* id) {
  // Close() is called here and its task handed over, so the manager is checked at once.
  return NativeCall([&] { return HotFixTasks::Hand(VersionCheck().Close(), id); });
}

CTask<ClrValue> RemoteUpdateValue() {
  // The answer is put into a ClrValue because the hot-fix side awaits a value; the manager is
  // looked up when the task runs.
  const bool newer = co_await VersionCheck().CheckRemoteUpdate();
  co_return ClrValue(newer);
}

void* VersionCheckRemoteUpdate(std::uint64_t* id) {
  return NativeCall([&] {
    // The early check for RemoteUpdateValue, which would otherwise find the manager missing only
    // once it runs.
    VersionCheck();
    return HotFixTasks::Hand(RemoteUpdateValue(), id);
  });
}

void UIAdaptiveReset(std::int32_t id) {
  NativeCall([&] { LiveObject<UIAdaptive>(id, "UIAdaptive.Reset").Reset(); });
}

// Selectors shared with UIMgr.cs: UIAdaptive 0 AdaptiveType, 1 lastCutoutsHeight (read
// only); LayerManager 0 layer, 1 rayCaster, 2 customLayer (flags as 0/1).
std::int32_t UIAdaptiveValue(std::int32_t id, std::int32_t which) {
  return NativeCall([&] {
    const UIAdaptive& adaptive = LiveObject<UIAdaptive>(id, "UIAdaptive");
    // A selector other than 0 reads the cutout height. Setting has no such selector:
    // SetUIAdaptiveType writes the type alone.
    return which == 0 ? static_cast<std::int32_t>(adaptive.AdaptiveType) : adaptive.lastCutoutsHeight;
  });
}

void SetUIAdaptiveType(std::int32_t id, std::int32_t type) {
  NativeCall([&] {
    // Accepts 0 to Top100, which must stay the last enumerator for this test to hold. It comes
    // before the object is looked up, so a bad type is reported first even when the component is
    // gone.
    if (type < 0 || type > static_cast<std::int32_t>(EAdaptiveType::Top100))
      throw std::invalid_argument("UIAdaptive.AdaptiveType: no type " + std::to_string(type));
    LiveObject<UIAdaptive>(id, "UIAdaptive").AdaptiveType = static_cast<EAdaptiveType>(type);
  });
}

std::int32_t LayerManagerValue(std::int32_t id, std::int32_t which) {
  return NativeCall([&] {
    const LayerManager& layers = LiveObject<LayerManager>(id, "LayerManager");
    // The conditional brings the flags to the integer type of `layer`, so a rayCaster that is on
    // reads as 1. Selectors other than 0 and 1 read customLayer.
    return which == 0 ? layers.layer : which == 1 ? layers.rayCaster : layers.customLayer;
  });
}

void SetLayerManagerValue(std::int32_t id, std::int32_t which, std::int32_t value) {
  NativeCall([&] {
    LayerManager& layers = LiveObject<LayerManager>(id, "LayerManager");
    // Uses the numbering of LayerManagerValue. The layer is stored as given, while a flag is on
    // for a value other than 0. This sets the field and does not call SetLayer, which has its own
    // entry point.
    if (which == 0) {
      layers.layer = value;
    } else if (which == 1) {
      layers.rayCaster = value != 0;
    } else {
      layers.customLayer = value != 0;
    }
  });
}

MonoString* LayerManagerSortingLayer(std::int32_t id) {
  // The managed side gets a string made from the current value; writing goes through
  // SetLayerManagerSortingLayer.
  return NativeCall([&] { return ManagedText(LiveObject<LayerManager>(id, "LayerManager").sortingLayer); });
}

void SetLayerManagerSortingLayer(std::int32_t id, MonoString* name) {
  NativeCall([&] { LiveObject<LayerManager>(id, "LayerManager").sortingLayer = TextOf(name); });
}

// Selector shared with AssetbundleMgr.cs: 0 GetRelativePath, 1 GetLuaPath.
MonoString* ResUtilPath(std::int32_t which) {
  // A selector other than 0 gives the Lua path. No manager is needed for either.
  return NativeCall(
      [&] { return ManagedText(which == 0 ? ResUtil::GetRelativePath() : ResUtil::GetLuaPath()); });
}

void LayerManagerSetLayer(std::int32_t id, MonoString* UINode, std::int32_t baselayer) {
  NativeCall([&] { LiveObject<LayerManager>(id, "LayerManager.SetLayer").SetLayer(TextOf(UINode), baselayer); });
}

// Needed for the manager's named pools; those in OwnPools work without it.
PoolMgr& Pools() {
  if (Mgr::PoolMgr == nullptr) throw std::logic_error("Mgr.PoolMgr has not been created");
  return *Mgr::PoolMgr;
}

MonoBoolean CreatePool(MonoString* poolName, std::int32_t initSize, std::int32_t maxSize,
                       std::int32_t templateId) {
  // The return type is spelled out because the comparison gives a bool, while the internal call
  // returns a MonoBoolean.
  return NativeCall([&]() -> MonoBoolean {
    // Resolved before Pools(), so a destroyed template is reported even when the manager is
    // missing. A null pool from the manager is no error here and answers false.
    engine::GameObject& tpl = LiveObject<engine::GameObject>(templateId, "Mgr.PoolMgr.CreatePool");
    return Pools().CreatePool(TextOf(poolName), initSize, maxSize, engine::TemplateSource(&tpl)) != nullptr;
  });
}

// Pools the hot-fix code makes with the SceneObjectPool constructor, outside the manager's
// named pools, by number (0 is none: the manager's pool of the name). Like the manager's
// pools they are never removed.
std::vector<std::unique_ptr<SceneObjectPool>>& OwnPools() {
  // The vector holds pointers, so a pool keeps its address when the vector grows and a
  // SceneObjectPool* taken earlier stays valid.
  static std::vector<std::unique_ptr<SceneObjectPool>> pools;
  return pools;
}

std::int32_t NewPool(MonoString* poolName, std::int32_t templateId, std::int32_t initCount,
                     std::int32_t maxSize, std::int32_t rootId) {
  return NativeCall([&]() -> std::int32_t {
    engine::GameObject& tpl = LiveObject<engine::GameObject>(templateId, "SceneObjectPool");
    // The root is optional: an id that names no live Transform gives a null root, where a missing
    // template throws.
    auto* root = dynamic_cast<engine::Transform*>(engine::Object::FindById(rootId));
    OwnPools().push_back(std::make_unique<SceneObjectPool>(TextOf(poolName), engine::TemplateSource(&tpl),
                                                           initCount, maxSize, root));
    // The size after the push is the new pool's number: the first pool is 1 and lies at index 0.
    // That keeps 0 free for the manager's pools, and as nothing is removed a number stays with its
    // pool.
    return static_cast<std::int32_t>(OwnPools().size());
  });
}

SceneObjectPool* FindPool(MonoString* poolName, std::int32_t own) {
  // The sign is tested before the cast, which would turn a negative number into a huge index. With
  // two pools, 2 gives index 1, while 3 and -1 fall through to null.
  if (own > 0 && static_cast<std::size_t>(own) <= OwnPools().size()) return OwnPools()[own - 1].get();
  // Only an `own` of 0 uses the name and needs the manager.
  return own == 0 ? Pools().GetPool(TextOf(poolName)) : nullptr;
}

std::int32_t PoolDetail(MonoString* poolName, std::int32_t own, std::int32_t which) {
  return NativeCall([&]() -> std::int32_t {
    SceneObjectPool* pool = FindPool(poolName, own);
    // A missing pool answers 0 to each selector, so the managed side has to ask selector 0 to tell
    // it from a pool whose size is 0.
    if (pool == nullptr) return 0;
    // Selector 0 says that the pool exists, 1 gives its present size and other numbers its
    // maximum.
    return which == 0 ? 1 : which == 1 ? pool->poolSize : pool->maxSize;
  });
}

MonoObject* PoolRoot(MonoString* poolName, std::int32_t own) {
  return NativeCall([&]() -> MonoObject* {
    SceneObjectPool* pool = FindPool(poolName, own);
    // A missing pool answers null here, whereas the calls that go through NamedPool throw.
    return pool != nullptr ? FrameworkClasses::Wrap(pool->poolRoot.Get()) : nullptr;
  });
}

// Just reports, with no pool or manager looked up, so it works for pools that live wholly in
// managed code.
void ObjectPoolReleasedTwice() { ObjectPoolBase::ReportReleasedTwice(); }

MonoObject* PoolGet(MonoString* poolName) {
  return NativeCall([&] { return FrameworkClasses::Wrap(Pools().Get(TextOf(poolName))); });
}

// Pool failures are log lines only: an unknown pool name warns whatever the object is, and a
// null or destroyed object is not taken into a pool.
engine::GameObject* PoolObject(std::int32_t gameObjectId) {
  // Answers null instead of throwing as LiveObject does, so that the pool's own handling sees the
  // missing object.
  return dynamic_cast<engine::GameObject*>(engine::Object::FindById(gameObjectId));
}

void PoolRelease(MonoString* poolName, std::int32_t gameObjectId) {
  NativeCall([&] { Pools().Release(TextOf(poolName), PoolObject(gameObjectId)); });
}

// The pool a managed SceneObjectPool names; pools are never removed, so one made by
// CreatePool or found by GetPool is there (a replaced one is its successor).
SceneObjectPool& NamedPool(MonoString* poolName, std::int32_t own) {
  SceneObjectPool* pool = FindPool(poolName, own);
  // Reached for an unknown name and also for an `own` number out of range; the message gives the
  // name in both cases.
  if (pool == nullptr) throw std::logic_error("no pool is named " + TextOf(poolName));
  return *pool;
}

MonoObject* PoolNextAvailable(MonoString* poolName, std::int32_t own) {
  return NativeCall([&] { return FrameworkClasses::Wrap(NamedPool(poolName, own).NextAvailableObject()); });
}

void PoolReturnObject(MonoString* poolName, std::int32_t own, MonoString* pool, std::int32_t gameObjectId) {
  // Two names are in play: `poolName` with `own` picks the pool that is called, and `pool` is the
  // name handed to it as an argument. They need not be equal.
  NativeCall([&] { NamedPool(poolName, own).ReturnObjectToPool(TextOf(pool), PoolObject(gameObjectId)); });
}

}  // namespace

void RegisterManagerNatives() {
  using engine::ClrRuntime;
  // These two components get their framework classes here, under the same names; LiveObject above
  // checks the native types by itself and does not depend on it.
  ManagedComponentTypes::Register<UIAdaptive>("UIAdaptive");
  ManagedComponentTypes::Register<LayerManager>("LayerManager");
  // What follows the prefix must be the name of the managed extern method, and the function's
  // parameters must match its declaration. A new internal call needs a line here before managed
  // code can call it.
  const std::string prefix = "Quarle.Native.ManagerNative::";
  ClrRuntime::AddInternalCall(prefix + "HasManager", &HasManager);
  ClrRuntime::AddInternalCall(prefix + "VersionCheckResVersion", &VersionCheckResVersion);
  ClrRuntime::AddInternalCall(prefix + "VersionCheckSetPhase", &VersionCheckSetPhase);
  ClrRuntime::AddInternalCall(prefix + "VersionCheckClose", &VersionCheckClose);
  ClrRuntime::AddInternalCall(prefix + "VersionCheckRemoteUpdate", &VersionCheckRemoteUpdate);
  ClrRuntime::AddInternalCall(prefix + "LoadUI", &LoadUI);
  ClrRuntime::AddInternalCall(prefix + "GetUINode", &GetUINode);
  ClrRuntime::AddInternalCall(prefix + "UIAnim", &UIAnim);
  ClrRuntime::AddInternalCall(prefix + "RefreshLang", &RefreshLang);
  ClrRuntime::AddInternalCall(prefix + "SetUIBgPadding", &SetUIBgPadding);
  ClrRuntime::AddInternalCall(prefix + "GetUIRoot", &GetUIRoot);
  ClrRuntime::AddInternalCall(prefix + "GetUIComponent", &GetUIComponent);
  ClrRuntime::AddInternalCall(prefix + "SetNodePadding", &SetNodePadding);
  ClrRuntime::AddInternalCall(prefix + "UIAdaptiveReset", &UIAdaptiveReset);
  ClrRuntime::AddInternalCall(prefix + "LayerManagerSetLayer", &LayerManagerSetLayer);
  ClrRuntime::AddInternalCall(prefix + "LoadTextAsset", &LoadTextAsset);
  ClrRuntime::AddInternalCall(prefix + "LoadTemplate", &LoadTemplate);
  ClrRuntime::AddInternalCall(prefix + "LoadScene", &LoadScene);
  ClrRuntime::AddInternalCall(prefix + "LoadSpriteAtlas", &LoadSpriteAtlas);
  ClrRuntime::AddInternalCall(prefix + "UnloadAssetBundle", &UnloadAssetBundle);
  ClrRuntime::AddInternalCall(prefix + "UnloadDelay", &UnloadDelay);
  ClrRuntime::AddInternalCall(prefix + "SubReferencedCount", &SubReferencedCount);
  ClrRuntime::AddInternalCall(prefix + "DumpLoadedAssetBundles", &DumpLoadedAssetBundles);
  ClrRuntime::AddInternalCall(prefix + "GetUnloadSetting", &GetUnloadSetting);
  ClrRuntime::AddInternalCall(prefix + "SetUnloadSetting", &SetUnloadSetting);
  ClrRuntime::AddInternalCall(prefix + "CreatePool", &CreatePool);
  // The one entry whose managed name, PoolInfo, differs from its function's.
  ClrRuntime::AddInternalCall(prefix + "PoolInfo", &PoolDetail);
  ClrRuntime::AddInternalCall(prefix + "PoolGet", &PoolGet);
  ClrRuntime::AddInternalCall(prefix + "PoolRelease", &PoolRelease);
  ClrRuntime::AddInternalCall(prefix + "PoolNextAvailable", &PoolNextAvailable);
  ClrRuntime::AddInternalCall(prefix + "PoolReturnObject", &PoolReturnObject);
  ClrRuntime::AddInternalCall(prefix + "NewPool", &NewPool);
  ClrRuntime::AddInternalCall(prefix + "PoolRoot", &PoolRoot);
  ClrRuntime::AddInternalCall(prefix + "ObjectPoolReleasedTwice", &ObjectPoolReleasedTwice);
  ClrRuntime::AddInternalCall(prefix + "LoadAssetOfKind", &LoadAssetOfKind);
  ClrRuntime::AddInternalCall(prefix + "LoadMaterial", &LoadMaterial);
  ClrRuntime::AddInternalCall(prefix + "LoadTexture", &LoadTexture);
  ClrRuntime::AddInternalCall(prefix + "ResUtilPath", &ResUtilPath);
  ClrRuntime::AddInternalCall(prefix + "UIInitialize", &UIInitialize);
  ClrRuntime::AddInternalCall(prefix + "UIInitializeUIRoot", &UIInitializeUIRoot);
  ClrRuntime::AddInternalCall(prefix + "UIAdaptiveValue", &UIAdaptiveValue);
  ClrRuntime::AddInternalCall(prefix + "SetUIAdaptiveType", &SetUIAdaptiveType);
  ClrRuntime::AddInternalCall(prefix + "LayerManagerValue", &LayerManagerValue);
  ClrRuntime::AddInternalCall(prefix + "SetLayerManagerValue", &SetLayerManagerValue);
  ClrRuntime::AddInternalCall(prefix + "LayerManagerSortingLayer", &LayerManagerSortingLayer);
  ClrRuntime::AddInternalCall(prefix + "SetLayerManagerSortingLayer", &SetLayerManagerSortingLayer);
}

}  // namespace quarle
