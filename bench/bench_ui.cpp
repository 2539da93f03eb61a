// Per-frame costs of the UI and tween layers: advancing many tweens, finding the graphic
// under a pointer on a crowded canvas, rebuilding a text.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/log/engine_log.h"
#include "engine/tween/dotween.h"
#include "engine/tween/tween_shortcuts.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic_raycaster.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace quarle::engine {
namespace {

GameObject* MakeCanvas() {
  GameObject* canvas = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<GraphicRaycaster>();
  return canvas;
}

// One frame with `n` value tweens running (endless yoyo, so the count stays): the tween
// manager's own cost.
void BM_TweenFrame(benchmark::State& state) {
  EngineLog::SetConsole(false);
  Player player;
  std::vector<float> values(static_cast<std::size_t>(state.range(0)));
  for (float& v : values)
    DOTween::To<float>([&v] { return v; }, [&v](float x) { v = x; }, 1, 1).SetLoops(-1, LoopType::Yoyo);
  for (auto _ : state) player.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DOTween::KillAll();
}
BENCHMARK(BM_TweenFrame)->Arg(100)->Arg(10000);

// A whole frame with `n` images fading: tweens, then the canvas rebuilding every image.
void BM_FadeFrame(benchmark::State& state) {
  EngineLog::SetConsole(false);
  Player player;
  GameObject* canvas = MakeCanvas();
  for (int i = 0; i < state.range(0); ++i) {
    auto* image = GameObject::Create("img", canvas->transform(), TransformKind::Rect)->AddComponent<Image>();
    DOFade(image, 0, 1).SetLoops(-1, LoopType::Yoyo);
  }
  for (auto _ : state) player.Step(1.0f / 60);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  DOTween::KillAll();
}
BENCHMARK(BM_FadeFrame)->Arg(100)->Arg(1000);

// Raycast through a canvas of `n` images that all lie under the pointer.
void BM_RaycastAll(benchmark::State& state) {
  EngineLog::SetConsole(false);
  Player player;
  GameObject* canvas = MakeCanvas();
  auto* system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
  for (int i = 0; i < state.range(0); ++i) {
    GameObject* o = GameObject::Create("img", canvas->transform(), TransformKind::Rect);
    o->rectTransform()->SetSizeDelta({120, 120});
    o->rectTransform()->SetAnchoredPosition({static_cast<float>(i % 32), static_cast<float>(i / 32)});
    o->AddComponent<Image>();
  }
  PointerEventData data(system);
  data.position = {540, 960};
  std::vector<RaycastResult> hits;
  for (auto _ : state) {
    system->RaycastAll(data, hits);
    benchmark::DoNotOptimize(hits.data());
  }
  state.counters["hits"] = static_cast<double>(hits.size());
}
BENCHMARK(BM_RaycastAll)->Arg(100)->Arg(1000);

// Laying out and building the glyph quads of a 200-character text with colour tags.
void BM_TextRebuild(benchmark::State& state) {
  EngineLog::SetConsole(false);
  Player player;
  GameObject* o = GameObject::Create("label", MakeCanvas()->transform(), TransformKind::Rect);
  o->rectTransform()->SetSizeDelta({600, 400});
  auto* text = o->AddComponent<Text>();
  std::string s;
  for (int i = 0; i < 20; ++i) s += "word <color=#ff0000ff>red</color> ";
  bool flip = false;
  for (auto _ : state) {
    text->SetText(s + (flip ? "a" : "b"));
    flip = !flip;
    benchmark::DoNotOptimize(text->mesh().vertices.data());
  }
}
BENCHMARK(BM_TextRebuild);

}  // namespace
}  // namespace quarle::engine
