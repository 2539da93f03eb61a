#pragma once
// Shared by the UI root and screen adaptation suites: a player with a chosen screen and
// cutouts, the task manager and the UI manager in the registry, the "UICanvas" object with
// its canvas adaptation, and UI templates served from documents (a frame after they were
// asked for, as the asset front does) instead of bundles.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "assets/ui_mgr.h"
#include "engine/android/java_call_log.h"
#include "engine/android/simulated_device.h"
#include "engine/core/assets.h"
#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/core/template_source.h"
#include "engine/log/engine_log.h"
#include "engine/tween/dotween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/ui_components.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "ui/canvas_adaptive.h"
#include "ui/framework_ui_components.h"

namespace quarle::testing {

// The device a test runs on.
struct DeviceSetup {
  int width = 1080;
  int height = 1920;
  int apiLevel = 30;
  std::vector<engine::Rect> cutouts;  // the engine's list
  // What the window insets report, when it differs from the engine's list.
  std::optional<std::vector<engine::Rect>> windowCutouts;
};

inline DeviceSetup Device(int width, int height, int apiLevel, std::vector<engine::Rect> cutouts,
                          std::optional<std::vector<engine::Rect>> windowCutouts = std::nullopt) {
  return {width, height, apiLevel, std::move(cutouts), std::move(windowCutouts)};
}

// A UI root template: the layer nodes the sample game's root has, a child that is no node,
// an inactive node and a node nested inside another.
inline nlohmann::json UIRootDocument() {
  return nlohmann::json::parse(R"({
    "name": "UIRoot",
    "rect": {"anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [300, 200]},
    "children": [
      {"name": "UIBackground", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}},
      {"name": "UIMain", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
       "children": [{"name": "UIInner", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [10, 10]}},
                    {"name": "Panel", "rect": {"sizeDelta": [50, 50]}}]},
      {"name": "Decor", "rect": {"sizeDelta": [40, 40]}},
      {"name": "UIHidden", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [7, 7]}},
      {"name": "UITop", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}
    ]})");
}

// A screen template: placed off-centre and scaled, so that attaching it shows what is
// changed and what is kept.
inline nlohmann::json ScreenDocument(const std::string& name) {
  return {{"name", name},
          {"rect",
           {{"anchorMin", {0.5, 0.5}},
            {"anchorMax", {0.5, 0.5}},
            {"sizeDelta", {320, 240}},
            {"anchoredPosition", {15, -25}},
            {"scale", {0.5, 0.5, 1}}}}};
}

class UiRootTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::EngineLog::SetConsole(false);
    engine::RegisterUiComponents();
    RegisterFrameworkUiComponents();
    engine::SimulatedDevice::Reset();
    templates.clear();
    requests.clear();
    released.clear();
    player = std::make_unique<engine::Player>();
    taskMgr = CTaskMgr::Create();
    Mgr::Task = taskMgr;
  }

  void TearDown() override {
    engine::DOTween::KillAll();
    player.reset();
    EXPECT_EQ(Mgr::UI, nullptr) << "the registry still points at a destroyed UI manager";
    Mgr::UI = nullptr;
    Mgr::Task = nullptr;
    engine::SimulatedDevice::Reset();
    engine::EngineLog::SetConsole(true);
  }

  void SetDevice(const DeviceSetup& d) {
    engine::DeviceProfile& p = player->device();
    p.screenWidth = d.width;
    p.screenHeight = d.height;
    p.apiLevel = d.apiLevel;
    p.cutouts = d.cutouts;
    p.windowCutouts = d.windowCutouts;
  }

  // "UICanvas" with a canvas, a scaler and the canvas adaptation (which measures the
  // device as it is now).
  engine::GameObject* MakeUICanvas() {
    engine::GameObject* o = engine::GameObject::Create("UICanvas", nullptr, engine::TransformKind::Rect);
    o->AddComponent<engine::Canvas>();
    engine::CanvasScaler* scaler = o->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({1080, 1920});
    o->AddComponent<CanvasAdaptive>();
    return o;
  }

  // The UI manager in the registry, bound to a fresh "UICanvas", its templates served
  // from `templates`.
  UIMgr* MakeUIMgr() {
    MakeUICanvas();
    ui = UIMgr::Create();
    Mgr::UI = ui;
    ui->Initialize();
    ui->templates.load = [this](std::string path, std::string asset) {
      return ServeTemplate(this, std::move(path), std::move(asset));
    };
    ui->templates.release = [this](const std::string& path) { released.push_back(path); };
    templates["UI/UIRoot"] = UIRootDocument();
    return ui;
  }

  // Runs `make()` as a root and records how it ended; the task is made inside the root's
  // body, so that it runs under the task manager.
  struct Outcome {
    bool done = false;
    std::string error;  // the stop callback's error, "" when none
    engine::GameObject* result = nullptr;
  };
  std::shared_ptr<Outcome> Run(std::function<CTask<void>()> make) {
    auto outcome = std::make_shared<Outcome>();
    taskMgr->Run(RunVoid(std::move(make), outcome), [outcome](std::exception_ptr e) { Record(*outcome, e); });
    return outcome;
  }
  std::shared_ptr<Outcome> RunObject(std::function<CTask<engine::GameObject*>()> make) {
    auto outcome = std::make_shared<Outcome>();
    taskMgr->Run(RunObj(std::move(make), outcome), [outcome](std::exception_ptr e) { Record(*outcome, e); });
    return outcome;
  }

  void Frame(float dt = 1.0f / 60.0f) { player->Step(dt); }
  // Steps frames until `done` holds; fails instead of hanging when `budget` is spent.
  bool StepUntil(const std::function<bool()>& done, int budget = 240, float dt = 1.0f / 60.0f) {
    for (int i = 0; i < budget && !done(); ++i) Frame(dt);
    EXPECT_TRUE(done()) << "not reached within " << budget << " frames";
    return done();
  }

  // Sets up the UI root (a frame is stepped first, so that frame counts start clean).
  void BuildRoot() {
    Frame();
    auto outcome = Run([this] { return ui->InitializeUIRoot(); });
    ASSERT_TRUE(StepUntil([&] { return outcome->done; }));
    ASSERT_EQ(outcome->error, "");
  }

  engine::RectTransform* Node(const std::string& name) {
    auto it = ui->uiNodeList.find(name);
    return it == ui->uiNodeList.end() ? nullptr : it->second.Get();
  }

  std::unique_ptr<engine::Player> player;
  CTaskMgr* taskMgr = nullptr;
  UIMgr* ui = nullptr;
  engine::LogCapture log;
  std::map<std::string, nlohmann::json> templates;  // by path, as LoadTemplate is asked
  std::vector<std::string> requests;                // "path|asset" per load
  std::vector<std::string> released;

 private:
  static void Record(Outcome& o, const std::exception_ptr& e) {
    o.done = true;
    if (!e) return;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      o.error = ex.what();
    }
  }
  static CTask<void> RunVoid(std::function<CTask<void>()> make, std::shared_ptr<Outcome>) { co_await make(); }
  static CTask<void> RunObj(std::function<CTask<engine::GameObject*>()> make,
                            std::shared_ptr<Outcome> outcome) {
    outcome->result = co_await make();
  }
  // As the asset front: the read completes, a frame passes, then a new copy (a scene root).
  static CTask<engine::GameObject*> ServeTemplate(UiRootTest* self, std::string path, std::string asset) {
    self->requests.push_back(path + "|" + asset);
    co_await RoutineBase::WaitForNextFrame();
    auto it = self->templates.find(path);
    if (it == self->templates.end())
      throw std::invalid_argument("The Object you want to instantiate is null.");
    co_return engine::TemplateSource(std::make_shared<engine::GameObjectTemplate>(asset, it->second))
        .Instantiate();
  }
};

}  // namespace quarle::testing
