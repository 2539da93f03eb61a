// The registries templates carry for the game code (ModelOutlet, UIOutlet) and the layout
// snapshots of skins (UISkin, SkinInfo, RectInfo).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/core/document.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/renderer.h"
#include "engine/ui/ui_components.h"
#include "ui/framework_ui_components.h"
#include "ui/model_outlet.h"
#include "ui/rect_info.h"
#include "ui/ui_outlet.h"
#include "ui/ui_skin.h"

namespace quarle::testing {
namespace {

using engine::GameObject;
using engine::Vector2;

// Gives each test a player and a log capture, and registers the component types that the JSON
// templates name. Members are constructed before the constructor's body runs, so the player
// already exists when the types are registered. The console is switched off for the test and on
// again afterwards, because that setting outlives the fixture.
class ElementRegistryTest : public ::testing::Test {
 protected:
  ElementRegistryTest() {
    engine::EngineLog::SetConsole(false);
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
  }
  ~ElementRegistryTest() override { engine::EngineLog::SetConsole(true); }

  engine::Player player;
  engine::LogCapture log;
};

// A model with two named nodes, one carrying a renderer.
GameObject* BuildModel() {
  // The node names differ from the object names on purpose, and "hand" is entered twice with
  // different targets, so that a lookup by object name or one that takes the last entry would
  // show. Each ref is a path below the model's root.
  return engine::BuildFromDocument(nlohmann::json::parse(R"({
    "name": "Hero",
    "children": [
      {"name": "Body", "components": [{"type": "MeshRenderer"}], "children": [{"name": "Hand"}]},
      {"name": "Head"}
    ],
    "components": [{"type": "ModelOutlet", "fields": {"OutletInfos": [
      {"NodeName": "hand", "transform": {"ref": "Body/Hand"}},
      {"NodeName": "body", "transform": {"ref": "Body"}},
      {"NodeName": "hand", "transform": {"ref": "Head"}}
    ]}}]})"));
}

TEST_F(ElementRegistryTest, ModelOutletAnswersRegisteredNodesAndTheirComponents) {
  GameObject* hero = BuildModel();
  ModelOutlet* outlet = hero->GetComponent<ModelOutlet>();
  EXPECT_EQ(outlet->GetNode("body"), hero->transform()->Find("Body"));
  EXPECT_EQ(outlet->GetNode("hand"), hero->transform()->Find("Body/Hand"))
      << "of two entries of a name, the first";
  EXPECT_EQ(outlet->GetNode("Head"), nullptr) << "node names, not object names";
  EXPECT_NE(outlet->GetComponent<engine::MeshRenderer>("body"), nullptr);
  EXPECT_EQ(outlet->GetComponent<engine::MeshRenderer>("hand"), nullptr) << "the node has no such component";
  EXPECT_EQ(outlet->GetComponent<engine::MeshRenderer>("tail"), nullptr) << "not registered";

  // The index was built by the first lookup: later entries are not seen.
  outlet->OutletInfos.push_back({"head", hero->transform()->Find("Head")});
  // The entry just added is complete and its transform exists, so the null can come only from the
  // index built earlier.
  EXPECT_EQ(outlet->GetNode("head"), nullptr);
}

// A copy must not take over the index of the model it was made from: its answers would then be
// transforms of the other object.
TEST_F(ElementRegistryTest, ACopyOfAModelAnswersItsOwnNodes) {
  GameObject* hero = BuildModel();
  ASSERT_NE(hero->GetComponent<ModelOutlet>()->GetNode("body"), nullptr);  // index built on the original
  GameObject* copy = GameObject::Instantiate(hero);
  ModelOutlet* outlet = copy->GetComponent<ModelOutlet>();
  EXPECT_EQ(outlet->GetNode("body"), copy->transform()->Find("Body"));
  EXPECT_EQ(outlet->GetNode("hand"), copy->transform()->Find("Body/Hand"));
}

// The four entries refer to the same object, and ComponentType decides what Object holds: the
// component of that type, the object itself for "GameObject", or null when the object lacks the
// component. The same check then runs on a copy, whose entries must lead to the copy's own Buy.
TEST_F(ElementRegistryTest, UIOutletTakesTheComponentOfTheNamedTypeAndFollowsCopies) {
  GameObject* screen = engine::BuildFromDocument(nlohmann::json::parse(R"({
    "name": "Shop", "rect": {},
    "children": [{"name": "Buy", "rect": {}, "components": [{"type": "Image"}, {"type": "Button"}]}],
    "components": [{"type": "UIOutlet", "fields": {"OutletInfos": [
      {"Name": "buy", "ComponentType": "Button", "Object": {"ref": "Buy"}},
      {"Name": "buyIcon", "ComponentType": "Image", "Object": {"ref": "Buy"}},
      {"Name": "buyObject", "ComponentType": "GameObject", "Object": {"ref": "Buy"}},
      {"Name": "buyText", "ComponentType": "Text", "Object": {"ref": "Buy"}}
    ]}}]})"));
  GameObject* buy = screen->transform()->Find("Buy")->gameObject();
  auto check = [](const UIOutlet& outlet, GameObject* target) {
    // The size is asserted first because the lines below index the list. A failed ASSERT leaves
    // just this lambda, not the whole test.
    ASSERT_EQ(outlet.OutletInfos.size(), 4u);
    EXPECT_EQ(outlet.OutletInfos[0].Name, "buy");
    EXPECT_EQ(outlet.OutletInfos[0].ComponentType, "Button");
    EXPECT_EQ(outlet.OutletInfos[0].Object.Get(), target->GetComponent<engine::Button>());
    EXPECT_EQ(outlet.OutletInfos[1].Object.Get(), target->GetComponent<engine::Image>());
    EXPECT_EQ(outlet.OutletInfos[2].Object.Get(), target);
    EXPECT_EQ(outlet.OutletInfos[3].Object.Get(), nullptr) << "the object has no text";
  };
  check(*screen->GetComponent<UIOutlet>(), buy);
  GameObject* copy = GameObject::Instantiate(screen);
  check(*copy->GetComponent<UIOutlet>(), copy->transform()->Find("Buy")->gameObject());
}

TEST_F(ElementRegistryTest, CurrSkinIsTheFirstSkinWithTheCurrentIdAndIgnoresTheWrittenValue) {
  UISkin* skin = GameObject::Create("Screen")->AddComponent<UISkin>();
  // Despite its name this is a list, so an id can occur twice; of the two skins with id 2 the
  // search answers the one named 20.
  skin->dicSkinInfo = {{1, 10, {}}, {2, 20, {}}, {2, 30, {}}};
  skin->currSkinId = 2;
  ASSERT_NE(skin->CurrSkin(), nullptr);
  EXPECT_EQ(skin->CurrSkin()->skinName, 20);
  // Stores a pointer to the skin with id 1 but leaves currSkinId at 2, and CurrSkin goes by the
  // id.
  skin->SetCurrSkin(&skin->dicSkinInfo[0]);
  EXPECT_EQ(skin->currSkin->id, 1);
  EXPECT_EQ(skin->CurrSkin()->skinName, 20) << "reading does not consult the written value";
  skin->currSkinId = 3;
  // An id that no skin has gives null, not the first skin or the one written before.
  EXPECT_EQ(skin->CurrSkin(), nullptr);
}

// The five values set first all differ from those set later, so a value missing from the snapshot
// or from its application would fail its own check at the end.
TEST_F(ElementRegistryTest, ARectInfoSnapshotIsAppliedBackInFull) {
  GameObject* panel = GameObject::Create("Panel", nullptr, engine::TransformKind::Rect);
  engine::RectTransform* rect = panel->rectTransform();
  rect->SetAnchorMin({0, 0.25f});
  rect->SetAnchorMax({1, 0.75f});
  rect->SetSizeDelta({-20, 40});
  rect->SetPivot({0, 1});
  rect->SetAnchoredPosition({5, -7});
  // The constructor copies the values as they are now; the changes made to the rectangle below do
  // not reach the snapshot.
  RectInfo info(panel);
  // The snapshot holds the position in three dimensions, with z 0 here, while the rectangle
  // answers two.
  EXPECT_EQ(info.anchoredPosition, engine::Vector3(5, -7, 0));

  rect->SetAnchorMin({0.5f, 0.5f});
  rect->SetAnchorMax({0.5f, 0.5f});
  rect->SetSizeDelta({100, 100});
  rect->SetPivot({0.5f, 0.5f});
  rect->SetAnchoredPosition({0, 0});
  info.ApplyRectTramsform();
  EXPECT_EQ(rect->anchoredPosition(), Vector2(5, -7));
  EXPECT_EQ(rect->anchorMin(), Vector2(0, 0.25f));
  EXPECT_EQ(rect->anchorMax(), Vector2(1, 0.75f));
  EXPECT_EQ(rect->sizeDelta(), Vector2(-20, 40));
  EXPECT_EQ(rect->pivot(), Vector2(0, 1));
}

// This object is created without the Rect kind, so there is no rectangle to read or write.
// Construction reports it with a single error line that carries the object's name, and the
// snapshot can still be used afterwards.
TEST_F(ElementRegistryTest, ARectInfoOfAnElementWithoutARectangleLogsAndChangesNothing) {
  GameObject* plain = GameObject::Create("Plain");
  plain->transform()->SetLocalPosition({3, 4, 5});
  RectInfo info(plain);
  EXPECT_EQ(log.Lines(engine::LogType::Error), (std::vector<std::string>{"请添加正确的对象[Plain]"}));
  // A value that no rectangle supplied, so that a refresh which overwrote or cleared the fields
  // would show.
  info.sizeDelta = {9, 9};
  info.RefreshTramsform();
  EXPECT_EQ(info.sizeDelta, Vector2(9, 9)) << "the old values stay";
  info.ApplyRectTramsform();
  EXPECT_EQ(plain->transform()->localPosition(), engine::Vector3(3, 4, 5));
}

// Covers the way from a template to a working skin: the saved fields are read, the screen is
// copied, and the snapshot is applied through the copy. The template's Grid measures 10 x 10 and
// the saved size is -40 x -600, which tells afterwards whose Grid was changed.
TEST_F(ElementRegistryTest, SkinsReadFromATemplateKeepTheirSavedValuesAndFollowCopies) {
  GameObject* screen = engine::BuildFromDocument(nlohmann::json::parse(R"({
    "name": "Bag", "rect": {},
    "children": [{"name": "Grid", "rect": {"sizeDelta": [10, 10]}}],
    "components": [{"type": "UISkin", "fields": {"currSkinId": 2, "dicSkinInfo": [
      {"id": 2, "skinName": 7, "objRectInfo": [{"obj": {"ref": "Grid"}, "anchoredPosition": [0, 300],
        "anchorMax": [1, 1], "anchorMin": [0, 0], "sizeDelta": [-40, -600], "pivot": [0.5, 1], "IsShow": true}]}
    ]}}]})"));
  GameObject* copy = GameObject::Instantiate(screen);
  // Found through the copied currSkinId, 2. The pointer leads into the copy's own list, so it is
  // valid while that component and its list stay as they are.
  SkinInfo* skin = copy->GetComponent<UISkin>()->CurrSkin();
  ASSERT_NE(skin, nullptr);
  ASSERT_EQ(skin->objRectInfo.size(), 1u);
  EXPECT_TRUE(skin->objRectInfo[0].IsShow);
  skin->objRectInfo[0].ApplyRectTramsform();
  engine::RectTransform* grid = copy->transform()->Find("Grid")->gameObject()->rectTransform();
  EXPECT_EQ(grid->sizeDelta(), Vector2(-40, -600));
  EXPECT_EQ(grid->anchoredPosition(), Vector2(0, 300));
  EXPECT_EQ(screen->transform()->Find("Grid")->gameObject()->rectTransform()->sizeDelta(), Vector2(10, 10))
      << "the copy's skin describes the copy's element";
}

}  // namespace
}  // namespace quarle::testing
