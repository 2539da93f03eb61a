// What the screen renderer costs a frame: an idle frame of a UI scene (nothing changes, so
// nothing is rebuilt) without a renderer, the same frame with a renderer made but not asked
// to draw (a run that may take a screenshot later: it must cost nothing), and the frame
// drawn at the sample phone's size. Each reports its time against the idle frame measured
// in the same process ("x_idle").

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/log/engine_log.h"
#include "engine/render/screen_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quarle::engine {
namespace {

constexpr int kWidth = 1080, kHeight = 2340;
constexpr float kFrame = 1.0f / 60;

// A screen like the version check's: a ground, 40 images in a grid and 12 lines of text.
void BuildScene() {
  GameObject* canvas = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
  canvas->AddComponent<Canvas>();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1080, 1920});
  const auto rect = [&](const char* name, Vector2 size, Vector2 at) {
    GameObject* o = GameObject::Create(name, canvas->transform(), TransformKind::Rect);
    o->rectTransform()->SetSizeDelta(size);
    o->rectTransform()->SetAnchoredPosition(at);
    return o;
  };
  rect("Ground", {1080, 2340}, {})->AddComponent<Image>()->SetColor({0.06f, 0.09f, 0.16f, 1});
  for (int i = 0; i < 40; ++i)
    rect("Tile", {200, 120}, {-400.0f + 200 * (i % 5), -800.0f + 160 * (i / 5)})
        ->AddComponent<Image>()
        ->SetColor({0.2f + 0.02f * i, 0.5f, 0.8f, 1});
  for (int i = 0; i < 12; ++i) {
    auto* t = rect("Line", {1000, 60}, {0, 600.0f + 60 * i})->AddComponent<Text>();
    t->SetText(i % 2 == 0 ? "正在更新资源 3/7 速度:1.2MB/秒" : "Downloading the update, please wait");
    t->SetFontSize(36);
  }
}

struct Fixture {
  Fixture() {
    EngineLog::SetConsole(false);
    player.device().screenWidth = kWidth;
    player.device().screenHeight = kHeight;
    player.device().cutouts = {{440, 2240, 200, 100}};
    BuildScene();
    for (int i = 0; i < 10; ++i) player.Step(kFrame);  // layout and text settled
    baseline = IdleSeconds();
  }
  // One idle frame, timed over enough frames to be steady.
  double IdleSeconds() {
    constexpr int kFrames = 2000;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < kFrames; ++i) player.Step(kFrame);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / kFrames;
  }
  void Report(benchmark::State& state, std::chrono::steady_clock::duration spent) const {
    const double perFrame =
        std::chrono::duration<double>(spent).count() / static_cast<double>(state.iterations());
    state.counters["x_idle"] = perFrame / baseline;
  }
  Player player;
  double baseline = 0;
};

void BM_IdleFrame(benchmark::State& state) {
  Fixture f;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) f.player.Step(kFrame);
  f.Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_IdleFrame);

void BM_IdleFrameWithARendererStandingBy(benchmark::State& state) {
  Fixture f;
  auto screen = ScreenRenderer::Offscreen(kWidth, kHeight);
  screen->Render();  // it has drawn once: its textures and the glyph atlas exist
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) f.player.Step(kFrame);
  f.Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_IdleFrameWithARendererStandingBy);

void BM_FrameDrawnOffscreen(benchmark::State& state) {
  Fixture f;
  auto screen = ScreenRenderer::Offscreen(kWidth, kHeight);
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    f.player.Step(kFrame);
    screen->Render();
  }
  f.Report(state, std::chrono::steady_clock::now() - start);
}
BENCHMARK(BM_FrameDrawnOffscreen)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quarle::engine
