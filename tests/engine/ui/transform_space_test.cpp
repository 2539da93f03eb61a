/*
 * Checks the angle, look-at and world-axis rotation helpers against values worked out by hand.
 * Vectors are compared component by component within 1e-5, while the angle cases that must come
 * out exact use plain equality. The look-at test works on a child of a parent turned by 90
 * degrees, so a helper that wrote a world rotation into the local one would be caught.
 */
#include "engine/ui/transform_space.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"

namespace quarle::engine::testing {
namespace {

void ExpectNear(Vector3 a, Vector3 b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

TEST(TransformSpaceTest, AnglesAreUnsignedIn3dAndCounterClockwisePositiveIn2d) {
  EXPECT_FLOAT_EQ(Angle(Vector3{1, 0, 0}, Vector3{0, 0, 5}), 90);
  EXPECT_FLOAT_EQ(Angle(Vector3{1, 0, 0}, Vector3{-2, 0, 0}), 180);
  EXPECT_EQ(Angle(Vector3{1e-8f, 0, 0}, Vector3{0, 1e-8f, 0}), 0) << "too short to have a direction";
  EXPECT_FLOAT_EQ(SignedAngle({0, 1}, {-1, 0}), 90);
  EXPECT_FLOAT_EQ(SignedAngle({0, 1}, {1, 0}), -90);
  EXPECT_FLOAT_EQ(SignedAngle({0, 1}, {0, -1}), 180) << "collinear counts as positive";
  EXPECT_EQ(SignedAngle({0, 1}, {-20, 20}), 45) << "a diagonal is exactly 45 degrees";
  EXPECT_EQ(SignedAngle({0, 1}, {20, -20}), -135);
}

TEST(TransformSpaceTest, LookAtTurnsTheForwardAxisAtThePointKeepingUpUpward) {
  EngineLog::SetConsole(false);
  Player player;
  GameObject* parent = GameObject::Create("parent");
  parent->transform()->SetLocalEulerAngles({0, 90, 0});
  GameObject* o = GameObject::Create("o", parent->transform());
  for (const Vector3 target : {Vector3{0, 0, 10}, Vector3{-3, 0, 0}, Vector3{0, 0, -7}, Vector3{2, 2, 2}}) {
    LookAt(*o->transform(), target);
    const float len = target.magnitude();
    // The object sits at the world origin, so the wanted direction is the target divided by its
    // length: (2, 2, 2) is about 3.464 long and gives about 0.577 on each axis.
    ExpectNear(Forward(*o->transform()), target * (1 / len), "forward at the target");
    // The turned right axis must stay level, so its dot product with world up is 0.
    EXPECT_NEAR(Dot(o->transform()->rotation() * Vector3{1, 0, 0}, {0, 1, 0}), 0, 1e-5f) << "no roll";
  }
  LookAt(*o->transform(), {0, 5, 0});  // straight up: any heading, but forward is up
  ExpectNear(Forward(*o->transform()), {0, 1, 0}, "looking straight up");

  o->transform()->SetLocalRotation(Quaternion::identity());
  RotateAroundWorldAxis(*o->transform(), {0, 1, 0}, 90);  // the parent's 90 plus 90 about world up
  ExpectNear(Forward(*o->transform()), {0, 0, -1}, "turned about the world axis");
}

}  // namespace
}  // namespace quarle::engine::testing
