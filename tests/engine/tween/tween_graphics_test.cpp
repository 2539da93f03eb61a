// Tweens of what a graphic shows reach its mesh in every frame they run, with no call of
// their own: the frame's rebuild picks the graphic up because the tween changed it.

#include <functional>
#include <vector>

#include "tests/engine/tween/tween_test_support.h"
#include "tests/engine/ui/rebuild_check.h"

namespace quarle::engine::testing {
namespace {

struct GraphicTween {
  const char* what;
  std::function<void(Image&)> start;
};

TEST_F(TweenTest, EveryFrameOfAGraphicTweenReachesItsMesh) {
  const std::vector<GraphicTween> tweens = {
      {"fade", [](Image& i) { DOFade(&i, 0, 0.5f); }},
      {"colour",
       [](Image& i) {
         DOColor(&i, {0, 0.5f, 1, 1}, 0.5f);
       }},
      {"fill",
       [](Image& i) {
         i.SetType(ImageType::Filled);
         i.SetFillMethod(FillMethod::Vertical);
         DOFillAmount(&i, 0, 0.5f);
       }},
  };
  for (const GraphicTween& t : tweens) {
    SCOPED_TRACE(t.what);
    Image* image = MakeImage(t.what);
    Frames(2, 0.1f);
    t.start(*image);
    UIMesh last = image->mesh();
    for (int frame = 0; frame < 5; ++frame) {
      SCOPED_TRACE(frame);
      Frames(1, 0.1f);
      EXPECT_TRUE(RebuiltAsAFreshCopyDraws(*image));
      EXPECT_FALSE(SameMesh(image->mesh(), last)) << "the tween moved on";
      last = image->mesh();
    }
  }
}

}  // namespace
}  // namespace quarle::engine::testing
