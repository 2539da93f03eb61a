/*
 * Builds small object trees and checks lookup, activation, transforms, copying and scene loading
 * against values worked out by hand. Each test gets a fresh fixture, and so a fresh Player, then
 * creates its objects through GameObject::Create. Two small components serve as probes: Tag
 * carries a number and an object reference, so that traversal, cloning and document loading can be
 * observed, while Witness compares the active state with one recomputed from the flags. The
 * activation test runs as a chain in which each step works on the tree left by the step before it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/document.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"

namespace quarle::engine {
namespace {

class Tag : public ComponentOf<Tag> {
 public:
  int value = 0;
  ObjectRef<GameObject> target;
  // A missing value reads as 0, and a missing target leaves the reference as it was. The lookup
  // goes through the reader because a document names its target instead of holding a pointer.
  void ReadFields(const nlohmann::json& f, DocumentReader& reader) override {
    value = f.value("value", 0);
    if (f.contains("target")) target = reader.Object(f["target"]);
  }
  // The map leads from originals to their copies. A target outside the copied tree has no entry
  // and keeps pointing at the original object. The downcast holds because the key was a
  // GameObject, so its copy is one too.
  void RemapReferences(const CloneMap& map) override {
    auto it = map.find(target.Get());
    if (it != map.end()) target = static_cast<GameObject*>(it->second);
  }
};

class HierarchyTest : public ::testing::Test {
 protected:
  Player player;
};

TEST_F(HierarchyTest, FindByNameAndPathSkipsInactiveObjects) {
  GameObject* root = GameObject::Create("Root");
  GameObject* a = GameObject::Create("A", root->transform());
  GameObject* b = GameObject::Create("B", a->transform());
  EXPECT_EQ(GameObject::Find("B"), b);
  EXPECT_EQ(GameObject::Find("Root/A/B"), b);
  EXPECT_EQ(root->transform()->Find("A/B"), b->transform());
  EXPECT_EQ(root->transform()->Find("A/C"), nullptr);
  a->SetActive(false);
  EXPECT_EQ(GameObject::Find("B"), nullptr);
  EXPECT_EQ(root->transform()->Find("A/B"), b->transform()) << "transform paths see inactive children";
}

TEST_F(HierarchyTest, ComponentsInChildrenAreDepthFirstAndActiveOnly) {
  GameObject* root = GameObject::Create("r");
  root->AddComponent<Tag>()->value = 1;
  GameObject* a = GameObject::Create("a", root->transform());
  a->AddComponent<Tag>()->value = 2;
  GameObject::Create("a1", a->transform())->AddComponent<Tag>()->value = 3;
  GameObject* b = GameObject::Create("b", root->transform());
  b->AddComponent<Tag>()->value = 4;
  GameObject* c = GameObject::Create("c", root->transform());
  c->AddComponent<Tag>()->value = 5;
  c->SetActive(false);
  std::vector<int> seen;
  // Depth-first order visits r, a, a1, b and gives 1, 2, 3, 4; going level by level would give 1,
  // 2, 4, 3. The inactive c is left out here and makes up the fifth entry when the call below
  // passes true.
  for (Tag* t : root->GetComponentsInChildren<Tag>()) seen.push_back(t->value);
  EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(root->GetComponentsInChildren<Tag>(true).size(), 5u);
}

TEST_F(HierarchyTest, WorldPositionComposesParentRotationAndScale) {
  GameObject* p = GameObject::Create("p");
  p->transform()->SetLocalPosition({10, 0, 0});
  p->transform()->SetLocalScale({2, 2, 2});
  p->transform()->SetLocalEulerAngles({0, 0, 90});
  GameObject* c = GameObject::Create("c", p->transform());
  c->transform()->SetLocalPosition({1, 0, 0});
  // Scale applies first, then rotation, then translation: (1,0,0) doubles to (2,0,0), a quarter
  // turn about z makes it (0,2,0), and the parent's offset gives (10,2,0).
  const Vector3 w = c->transform()->position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // With true the local values are rewritten so that the world pose survives losing the parent:
  // the local scale goes from 1 to 2, taking over the parent's factor.
  c->transform()->SetParent(nullptr, true);
  EXPECT_NEAR(c->transform()->localPosition().y, 2, 1e-5) << "world position stays";
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5) << "world scale stays";
  // With false the local values are kept and the world pose changes instead. The local scale stays
  // 2, where keeping the world scale under this parent would have brought it back to 1.
  c->transform()->SetParent(p->transform(), false);
  EXPECT_NEAR(c->transform()->localScale().x, 2, 1e-5) << "local values stay";
}

TEST_F(HierarchyTest, RectTransformOffsetsAndRectFollowAnchors) {
  GameObject* canvas = GameObject::Create("canvas", nullptr, TransformKind::Rect);
  canvas->rectTransform()->SetSizeDelta({1080, 1920});
  GameObject* panel = GameObject::Create("panel", canvas->transform(), TransformKind::Rect);
  RectTransform* rt = panel->rectTransform();
  // Stretch over the parent with 10 px margins, then read the usual relations back.
  rt->SetAnchorMin({0, 0});
  rt->SetAnchorMax({1, 1});
  rt->SetOffsetMin({10, 20});
  rt->SetOffsetMax({-10, -20});
  // The size delta is offsetMax minus offsetMin: (-10 - 10, -20 - 20) = (-20, -40). Added to the
  // 1080 by 1920 span between the anchors, it gives the rect size of 1060 by 1880. The margins are
  // symmetric, so the anchored position stays at zero.
  EXPECT_EQ(rt->sizeDelta(), (Vector2{-20, -40}));
  EXPECT_EQ(rt->anchoredPosition(), (Vector2{0, 0}));
  EXPECT_EQ(rt->rect().size(), (Vector2{1060, 1880}));
  EXPECT_EQ(rt->offsetMin(), (Vector2{10, 20}));
  // A fixed-size box anchored at the top-left corner, pivot top-left.
  GameObject* box = GameObject::Create("box", canvas->transform(), TransformKind::Rect);
  RectTransform* bt = box->rectTransform();
  bt->SetAnchorMin({0, 1});
  bt->SetAnchorMax({0, 1});
  bt->SetPivot({0, 1});
  bt->SetSizeDelta({200, 100});
  bt->SetAnchoredPosition({5, -5});
  // Local positions are measured from the canvas pivot at its centre, so the top-left anchor lies
  // at (-540, 960) before the anchored position (5, -5) is added.
  EXPECT_EQ(bt->localPosition(), (Vector3{-540 + 5, 960 - 5, 0}));
  // The rect is relative to the box's own pivot. With the pivot at the top left, x runs from 0 to
  // 200 and y from -100 up to 0.
  EXPECT_EQ(bt->rect(), (Rect{0, -100, 200, 100}));
  // This is the box's top-right corner measured from the anchor: 5 + 200 = 205 across, and -5
  // down.
  EXPECT_EQ(bt->offsetMax(), (Vector2{205, -5}));
}

TEST_F(HierarchyTest, InstantiateDeepCopiesAndRemapsInnerReferences) {
  GameObject* original = GameObject::Create("tpl");
  GameObject* child = GameObject::Create("child", original->transform());
  Tag* tag = original->AddComponent<Tag>();
  tag->value = 7;
  // The target lies inside the tree being copied, so the copy has to point at its own child and
  // not at this one.
  tag->target = child;
  GameObject* copy = GameObject::Instantiate(original);
  EXPECT_EQ(copy->name(), "tpl(Clone)");
  Tag* copied = copy->GetComponent<Tag>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->value, 7);
  EXPECT_EQ(copied->target.Get(), copy->transform()->Find("child")->gameObject());
  EXPECT_NE(copied->GetInstanceID(), tag->GetInstanceID());
}

TEST_F(HierarchyTest, ObjectRefEmptiesWhenTheObjectIsDestroyed) {
  GameObject* o = GameObject::Create("o");
  ObjectRef<GameObject> ref(o);
  EXPECT_EQ(ref.Get(), o);
  Object::DestroyImmediate(o);
  EXPECT_EQ(ref.Get(), nullptr);
}

// Whether an object is active in the hierarchy, worked out from the active flags above it.
bool ActiveByFlags(const GameObject* o) {
  // The object's own flag counts too, and a single cleared flag on the way up settles the answer.
  // A null object yields true because the loop never runs.
  for (; o != nullptr; o = o->parent())
    if (!o->activeSelf()) return false;
  return true;
}

// Records what its object reports about itself inside its enable and disable calls.
class Witness : public ComponentOf<Witness> {
 public:
  int mismatches = 0;
  void OnEnable() override { Check(); }
  void OnDisable() override { Check(); }

 private:
  // The comparison happens inside the callback because a state that is updated too late could look
  // right again once the whole change is finished.
  void Check() {
    if (gameObject()->activeInHierarchy() != ActiveByFlags(gameObject())) ++mismatches;
  }
};

struct HierarchyStep {
  const char* what;
  // The map is passed by reference since some steps add copies to it and the last one erases
  // destroyed objects.
  std::function<void(std::map<std::string, GameObject*>&)> run;
};

TEST_F(HierarchyTest, ActiveInHierarchyFollowsEveryChangeOfFlagsAndParents) {
  // root ─ a ─ b ─ c, and a second root e; every object carries a witness.
  std::map<std::string, GameObject*> o;
  o["root"] = GameObject::Create("root");
  o["a"] = GameObject::Create("a", o["root"]->transform());
  o["b"] = GameObject::Create("b", o["a"]->transform());
  o["c"] = GameObject::Create("c", o["b"]->transform());
  o["e"] = GameObject::Create("e");
  for (auto& [name, object] : o) object->AddComponent<Witness>();
  const auto T = [](GameObject* g) { return g->transform(); };
  // The order matters. For example, b can only become visible again under a once it has been moved
  // there, and the copy made later contains b and c because earlier steps put them back below a.
  const std::vector<HierarchyStep> steps = {
      {"b hidden", [](auto& o) { o["b"]->SetActive(false); }},
      {"a hidden above hidden b", [](auto& o) { o["a"]->SetActive(false); }},
      {"b shown under hidden a", [](auto& o) { o["b"]->SetActive(true); }},
      {"a shown", [](auto& o) { o["a"]->SetActive(true); }},
      {"e hidden", [](auto& o) { o["e"]->SetActive(false); }},
      {"b moved under hidden e", [T](auto& o) { T(o["b"])->SetParent(T(o["e"])); }},
      {"c moved to the roots", [](auto& o) { o["c"]->transform()->SetParent(nullptr); }},
      {"c moved under b under hidden e", [T](auto& o) { T(o["c"])->SetParent(T(o["b"])); }},
      {"e shown", [](auto& o) { o["e"]->SetActive(true); }},
      {"b moved back under a", [T](auto& o) { T(o["b"])->SetParent(T(o["a"])); }},
      {"root copied with a hidden",
       [T](auto& o) {
         // Hiding a first gives the copy a cleared flag on its own a, which a later step sets. The
         // original is shown again afterwards, so the two trees differ.
         o["a"]->SetActive(false);
         o["copy"] = GameObject::Instantiate(o["root"]);
         o["copy b"] = T(o["copy"])->Find("a/b")->gameObject();
         o["a"]->SetActive(true);
       }},
      {"copy's a shown", [T](auto& o) { T(o["copy"])->GetChild(0)->gameObject()->SetActive(true); }},
      {"copy of c made under hidden e",
       [T](auto& o) {
         // The copy of c is created straight under a hidden parent, so it starts with its own flag
         // set but inactive in the hierarchy.
         o["e"]->SetActive(false);
         o["copy c"] = GameObject::Instantiate(o["c"], T(o["e"]));
       }},
      {"e kept across scene loads while hidden", [](auto& o) { o["e"]->DontDestroyOnLoad(); }},
      {"a destroyed",
       [](auto& o) {
         // By now b and c are below a and die with it. Their entries must go as well, or the
         // checks after this step would read dangling pointers. The copies live in other trees and
         // remain.
         Object::DestroyImmediate(o["a"]);
         o.erase("a"), o.erase("b"), o.erase("c");
       }},
  };
  for (const HierarchyStep& step : steps) {
    SCOPED_TRACE(step.what);
    step.run(o);
    // Objects the step did not touch are checked as well, which catches a change that spreads too
    // far.
    for (const auto& [name, object] : o) {
      EXPECT_EQ(object->activeInHierarchy(), ActiveByFlags(object)) << name;
      EXPECT_EQ(object->GetComponent<Witness>()->isActiveAndEnabled(), ActiveByFlags(object)) << name;
      EXPECT_EQ(object->GetComponent<Witness>()->mismatches, 0) << name << " saw a stale state";
    }
  }
}

TEST_F(HierarchyTest, SceneLoadKeepsPersistentRootsOnly) {
  // The document names its component type by a string, so the name has to be registered before the
  // load.
  ComponentRegistry::Register<Tag>("Tag");
  GameObject* keep = GameObject::Create("keep");
  keep->DontDestroyOnLoad();
  GameObject::Create("drop");
  // The target refers to an object that appears later in the document and is inactive, so the
  // reference must resolve forwards and without regard to the active flag.
  player.scene().Load(nlohmann::json::parse(R"({"objects":[
      {"name":"New","components":[{"type":"Tag","fields":{"value":3,"target":{"ref":"Inner"}}}],
       "children":[{"name":"Inner","active":false}]}]})"));
  EXPECT_NE(GameObject::Find("keep"), nullptr);
  EXPECT_EQ(GameObject::Find("drop"), nullptr);
  GameObject* created = GameObject::Find("New");
  ASSERT_NE(created, nullptr);
  Tag* t = created->GetComponent<Tag>();
  EXPECT_EQ(t->value, 3);
  ASSERT_TRUE(t->target);
  EXPECT_FALSE(t->target->activeSelf());
}

TEST_F(HierarchyTest, BrokenDocumentsFailWithTheReasonAndLeaveNothingBehind) {
  // The root count is taken first so that a half-built X left behind by either failure would show
  // up as a difference.
  const std::size_t before = player.scene().roots().size();
  EXPECT_THROW(
      BuildFromDocument(nlohmann::json::parse(R"({"name":"X","components":[{"type":"NoSuchType"}]})")),
      std::runtime_error);
  EXPECT_THROW(player.scene().Load(nlohmann::json::parse(R"({"objects": 3})")), std::runtime_error);
  EXPECT_EQ(player.scene().roots().size(), before);
}

}  // namespace
}  // namespace quarle::engine
