#pragma once
// A busy overlay carried by UI templates. While enabled its mask (a full-screen image,
// nearly transparent) takes every pointer at once; only after one second does the mask
// darken and the spinner (the mask's child "LoadingImg") start turning, so short waits
// never flash.
//
//   {"type": "UILoading", "fields": {"mask": {"ref": "Mask"}, "loading": {"ref": "Loading"}}}
//   overlay->gameObject()->SetActive(true);    // block input; darkens 1 s later
//   overlay->gameObject()->SetActive(false);   // back to transparent, the count starts again

#include <nlohmann/json_fwd.hpp>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object_ref.h"
#include "engine/ui/image.h"

namespace quarle {

class UILoading : public engine::ComponentOf<UILoading> {
 public:
  // Seconds of game time since the overlay was last enabled.
  float timeNum = 0;
  // Whether the overlay has darkened in this enabled stretch.
  bool show = false;
  engine::ObjectRef<engine::Image> mask;
  engine::ObjectRef<engine::GameObject> loading;
  engine::ObjectRef<engine::GameObject> loadingImgGo;

  // The mask's alpha while it only blocks input, and once it shows.
  static constexpr float kIdleAlpha = 1.0f / 255.0f;
  static constexpr float kShownAlpha = 100.0f / 255.0f;

  void Start() override;
  void Update() override;
  void OnDisable() override;
  // "mask" and "loading": {"ref": "path under the object"}.
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;
  void RemapReferences(const engine::CloneMap& map) override;

  static void Register();
};

}  // namespace quarle
