// A rectangle far larger than the screen costs what the screen costs: only its visible part
// is drawn, so a hostile or mistaken template size cannot make the renderer allocate
// gigabytes. The run takes place under an address-space limit that a destination-sized
// surface would break.

#include <sys/resource.h>

#include "tests/engine/render/render_scene.h"

namespace quarle::engine::testing {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressLimitWorks = false;  // the sanitizer reserves terabytes of shadow memory
#else
constexpr bool kAddressLimitWorks = true;
#endif

TEST_F(RenderTest, AHugeImageIsDrawnWithinTheScreensMemoryAndLooksTheSameOnScreen) {
  if (!kAddressLimitWorks) GTEST_SKIP() << "an address-space limit cannot hold under ASan";
  SetScreen(64, 48);
  GameObject* canvas = MakeOverlayCanvas();
  auto texture = MakeTexture(2, 2, [](int x, int) {
    return x == 0 ? Color32{255, 0, 0, 255} : Color32{0, 0, 255, 255};
  });
  struct Case {
    const char* what;
    float side;
  };
  // The image's left edge lies at x = 20 at every size: black before it, its red left half
  // after it.
  for (const Case c : {Case{"small", 100}, Case{"huge", 30000}, Case{"vast", 100000}}) {
    SCOPED_TRACE(c.what);
    GameObject* image = MakeRect("Image", canvas, {c.side, c.side}, {c.side / 2 - 12, 0});
    AddImage(image, {1, 1, 1, 1}, WholeSprite(texture));
    const auto shootWithinAGigabyte = [this] {
      const rlimit limit{1u << 30, 1u << 30};  // 1 GiB: a 30,000² surface alone is 3.6 GB
      setrlimit(RLIMIT_AS, &limit);
      const PngImage shot = Shoot();
      const auto red = [&](int x, int y) { return shot.rgba[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
      std::exit(red(10, 24) == 0 && red(30, 24) == 255 && red(60, 24) == 255 ? 0 : 3);
    };
    EXPECT_EXIT(shootWithinAGigabyte(), ::testing::ExitedWithCode(0), "");
    Object::DestroyImmediate(image);
  }
}

}  // namespace
}  // namespace quarle::engine::testing
