/*
 * Moves a raw image's texture rectangle by elapsed time, so the pace does not depend on the frame
 * rate.
 */
#include "ui/image_scroll.h"

#include <nlohmann/json.hpp>

#include "engine/core/time.h"

namespace quarle {

void ImageScroll::Update() {
  engine::RawImage* image = img.Get();
  if (image == nullptr) return;
  engine::Rect r = image->uvRect();
  // At the default speed of 0.01, one full texture width takes 100 seconds.
  r.x += speed * engine::Time::deltaTime();
  image->SetUVRect(r);
}

void ImageScroll::ReadFields(const nlohmann::json& f, engine::DocumentReader& /*reader*/) {
  speed = f.value("speed", speed);
}

}  // namespace quarle
