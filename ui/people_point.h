#pragma once
// Marks positions for the level designer: its children are the marked points. Scenes carry
// it; the player draws no editor markers, so at run time it holds nothing and does nothing.

#include "engine/core/component.h"

namespace quarle {

class PeoplePoint : public engine::ComponentOf<PeoplePoint> {
 public:
  PeoplePoint() = default;
};

}  // namespace quarle
