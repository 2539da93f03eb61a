// A screen of 200 texts that fade (their alpha changes every frame, so each is laid out and
// its mesh built again), with the text effects on them against the same screen without:
// the colour tags follow the alpha (RichTextAlphaUpdater) and each text carries a gradient.
// The effect runs report their time per frame as a multiple of the plain screen's
// (counter vs_plain), measured first in the same run.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/core/rect_transform.h"
#include "engine/log/engine_log.h"
#include "engine/ui/canvas.h"
#include "engine/ui/text.h"
#include "ui/gradient_text.h"
#include "ui/rich_text_alpha_updater.h"
#include "ui/text_vertical_gradient_three_color.h"
#include "ui/text_vertical_gradient_two_color.h"

namespace quarle {
namespace {

using namespace engine;

constexpr int kTexts = 200;

enum class Effects { None, Mixed, ThreeColour };

std::vector<double> gPlainNanos;  // the plain screen's time per frame, every repetition

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2),
                   values.end());
  return values[values.size() / 2];
}

std::vector<Text*> MakeScreen(Effects effects) {
  GameObject* canvas = GameObject::Create("Canvas", nullptr, TransformKind::Rect);
  canvas->AddComponent<Canvas>();
  std::vector<Text*> texts;
  for (int i = 0; i < kTexts; ++i) {
    GameObject* o = GameObject::Create("label", canvas->transform(), TransformKind::Rect);
    o->rectTransform()->SetSizeDelta({400, 40});
    o->rectTransform()->SetAnchoredPosition(
        {static_cast<float>(i % 4) * 250 - 375, static_cast<float>(i / 4) * 36 - 900});
    auto* text = o->AddComponent<Text>();
    text->SetText("Lv." + std::to_string(i) + " <color=#FFCC00FF>勇者</color> gold <color=#66ff66ff>" +
                  std::to_string(1000 + i * 7) + "</color>");
    if (effects != Effects::None) {
      o->AddComponent<RichTextAlphaUpdater>();
      const int kind = effects == Effects::ThreeColour ? 2 : i % 3;
      if (kind == 0) o->AddComponent<GradientText>();
      if (kind == 1) o->AddComponent<TextVerticalGradientTwoColor>();
      if (kind == 2) o->AddComponent<TextVerticalGradientThreeColor>()->MultiplyTextColor = true;
    }
    texts.push_back(text);
  }
  return texts;
}

// One iteration is one frame: every text gets a new alpha, then the player's frame lays out
// and rebuilds them (the canvas's late-frame rebuild).
double RunFrames(benchmark::State& state, Effects effects) {
  EngineLog::SetConsole(false);
  Player player;
  const std::vector<Text*> texts = MakeScreen(effects);
  player.Step(1.0f / 60);
  std::size_t vertices = 0;
  bool flip = false;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    flip = !flip;
    for (Text* t : texts) t->SetAlpha(flip ? 0.5f : 0.75f);
    player.Step(1.0f / 60);
  }
  const double nanos =
      std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - start).count();
  for (Text* t : texts) vertices += t->mesh().vertices.size();
  state.counters["vertices"] = static_cast<double>(vertices);
  state.SetItemsProcessed(state.iterations() * kTexts);
  return nanos / static_cast<double>(std::max<benchmark::IterationCount>(1, state.iterations()));
}

void BM_ScreenPlain(benchmark::State& state) { gPlainNanos.push_back(RunFrames(state, Effects::None)); }

void ReportAgainstPlain(benchmark::State& state, double nanos) {
  const double plain = Median(gPlainNanos);
  state.counters["vs_plain"] = plain > 0 ? nanos / plain : 0;
}

void BM_ScreenWithEffects(benchmark::State& state) {
  ReportAgainstPlain(state, RunFrames(state, Effects::Mixed));
}

void BM_ScreenAllThreeColour(benchmark::State& state) {
  ReportAgainstPlain(state, RunFrames(state, Effects::ThreeColour));
}

// Registered in this order: the plain screen is measured first.
BENCHMARK(BM_ScreenPlain)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenWithEffects)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScreenAllThreeColour)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quarle
