// The renderer's pictures against stored PNG files.

#include "tests/engine/render/render_scene.h"

namespace quarle::engine::testing {
namespace {

TEST_F(RenderTest, TheGoldenSceneMatchesItsPicture) {
  BuildGoldenScene();
  ExpectMatchesGolden(Shoot(), "golden_scene");
}

}  // namespace
}  // namespace quarle::engine::testing
