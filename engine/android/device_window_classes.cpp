// The window-insets chain: activity -> Window -> decor View -> root WindowInsets ->
// DisplayCutout -> bounding Rects and safe insets. The window reports the profile's
// window cutouts, turned from the engine's screen coordinates (origin bottom-left) into
// Android's (origin top-left). Members exist from the API level Android added them:
// getRootWindowInsets from 23, DisplayCutout and getDisplayCutout from 28.

#include <algorithm>
#include <cmath>

#include "engine/android/device_classes.h"
#include "engine/android/java_class_registry.h"
#include "engine/android/java_instance.h"
#include "engine/android/simulated_device.h"

namespace quarle::engine {
namespace {

// Turns the device profile's cutouts into the objects Android code walks through to find them.
// Asking the decor view for its root insets takes a snapshot: every cutout becomes a box in
// top-left coordinates and pushes in the safe inset of one screen edge. DisplayCutout is handed a
// copy of that snapshot and makes Rects from it on request, so a later profile change is seen only
// by asking for the insets again. A Box holds either the edges of a rectangle or four inset
// depths, depending on where it is used.
struct Box {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
};

class RectInstance final : public JavaInstance {
 public:
  RectInstance(const JavaClass& c, Box box) : JavaInstance(c), box(box) {}
  // Not constant, unlike the insets' boxes, because Java code may write a Rect's public fields.
  Box box;
};

class InsetsInstance final : public JavaInstance {
 public:
  InsetsInstance(const JavaClass& c, std::vector<Box> cutouts, Box safe)
      : JavaInstance(c), cutouts(std::move(cutouts)), safe(safe) {}
  const std::vector<Box> cutouts;  // in Android's screen coordinates
  const Box safe;                  // safe insets from each edge
};

class WindowInstance final : public JavaInstance {
 public:
  explicit WindowInstance(const JavaClass& c) : JavaInstance(c) {}
  // Empty until the first getDecorView, then kept for the window's lifetime.
  std::shared_ptr<JavaInstance> decorView;
};

// Rounds to the nearest pixel, with halves going away from zero: 10.4 gives 10 and 10.5 gives 11.
std::int32_t Px(float v) { return static_cast<std::int32_t>(std::lround(v)); }

// A snapshot of the profile as the window sees it now: cutouts arriving late show up in
// the next getRootWindowInsets, as on a device.
std::shared_ptr<JavaInstance> NewInsets(const JavaClass& insetsClass) {
  const DeviceProfile& p = SimulatedDevice::Profile();
  // A window list that is present wins even when it is empty, in which case the window reports no
  // cutout although the screen has some.
  const auto& rects = p.windowCutouts ? *p.windowCutouts : p.cutouts;
  const std::int32_t w = p.screenWidth, h = p.screenHeight;
  std::vector<Box> boxes;
  Box safe;
  for (const Rect& r : rects) {
    // The source y is the lower edge measured upwards, so the top comes from y plus height and the
    // bottom from y. On a 1080 by 2400 screen, a 100 by 100 cutout at x 490, y 2300 becomes left
    // 490, top 0, right 590, bottom 100. Edges are rounded rather than sizes, so cutouts that
    // share an edge still meet.
    const Box b{Px(r.x), h - Px(r.y + r.height), Px(r.x + r.width), h - Px(r.y)};
    boxes.push_back(b);
    // A cutout insets the edge it is nearest to.
    const std::int32_t toTop = b.top, toBottom = h - b.bottom, toLeft = b.left, toRight = w - b.right;
    // In that example the distances are 0 to the top, 2300 to the bottom and 490 to either side,
    // so the top inset becomes 100, the depth of the cutout's far edge. Taking the maximum keeps
    // the deepest cutout on an edge. Ties go to top, then bottom, then left, then right.
    const std::int32_t nearest = std::min({toTop, toBottom, toLeft, toRight});
    if (nearest == toTop)
      safe.top = std::max(safe.top, b.bottom);
    else if (nearest == toBottom)
      safe.bottom = std::max(safe.bottom, h - b.top);
    else if (nearest == toLeft)
      safe.left = std::max(safe.left, b.right);
    else
      safe.right = std::max(safe.right, w - b.left);
  }
  return std::make_shared<InsetsInstance>(insetsClass, std::move(boxes), safe);
}

// The member pointer picks the edge, so one body serves the four getSafeInset methods.
JavaMethodImpl SafeInset(std::int32_t Box::*edge) {
  return [edge](const JavaCallContext& c) { return JavaValue(c.Self<InsetsInstance>().safe.*edge); };
}

// Casting to a reference makes a wrong instance type throw std::bad_cast instead of giving a null
// pointer to read through.
JavaFieldGetter GetEdge(std::int32_t Box::*edge) {
  return [edge](JavaInstance* self) { return JavaValue(dynamic_cast<RectInstance&>(*self).box.*edge); };
}

// Writes one edge and leaves the other three, so width and height change at once, being computed
// from the edges on each call.
JavaFieldSetter SetEdge(std::int32_t Box::*edge) {
  return [edge](JavaInstance* self, const JavaValue& v) {
    dynamic_cast<RectInstance&>(*self).box.*edge = v.AsInt();
  };
}

}  // namespace

void RegisterWindowClasses(JavaClassRegistry& registry) {
  using T = JavaType;
  registry.Define("android.view.Window")
      .Method("getDecorView", {}, T::Object("android.view.View"), [](const JavaCallContext& c) {
        auto& window = c.Self<WindowInstance>();
        // Made on first use and then reused, so repeated calls return the same View object, as
        // Java code comparing references expects.
        if (!window.decorView)
          window.decorView =
              std::make_shared<JavaInstance>(JavaClassRegistry::Get().Require("android.view.View"));
        return JavaValue(window.decorView);
      });

  registry.Define("android.view.View")
      .Method(
          "getRootWindowInsets", {}, T::Object("android.view.WindowInsets"),
          [](const JavaCallContext&) {
            return JavaValue(NewInsets(JavaClassRegistry::Get().Require("android.view.WindowInsets")));
          },
          23);

  // WindowInsets and DisplayCutout share one instance type: the cutout is the insets' own
  // snapshot, seen through the DisplayCutout class.
  registry.Define("android.view.WindowInsets", "java.lang.Object", 20)
      .Method(
          "getDisplayCutout", {}, T::Object("android.view.DisplayCutout"),
          [](const JavaCallContext& c) {
            const auto& insets = c.Self<InsetsInstance>();
            // Android gives null, not an empty cutout, when the window has none, so callers must
            // test for it before asking for rectangles.
            if (insets.cutouts.empty()) return JavaValue();
            return JavaValue(std::make_shared<InsetsInstance>(
                JavaClassRegistry::Get().Require("android.view.DisplayCutout"), insets.cutouts, insets.safe));
          },
          28);

  registry.Define("android.view.DisplayCutout", "java.lang.Object", 28)
      .Method("getBoundingRects", {}, T::Object("java.util.List"),
              [](const JavaCallContext& c) {
                const JavaClass& rectClass = JavaClassRegistry::Get().Require("android.graphics.Rect");
                std::vector<JavaValue> rects;
                // Each call builds new Rects, in the profile's order. Game code that changes a
                // returned Rect alters neither this snapshot nor the next list.
                for (const Box& b : c.Self<InsetsInstance>().cutouts)
                  rects.emplace_back(std::make_shared<RectInstance>(rectClass, b));
                return JavaValue(NewArrayList(std::move(rects)));
              })
      .Method("getSafeInsetTop", {}, T::Int(), SafeInset(&Box::top))
      .Method("getSafeInsetBottom", {}, T::Int(), SafeInset(&Box::bottom))
      .Method("getSafeInsetLeft", {}, T::Int(), SafeInset(&Box::left))
      .Method("getSafeInsetRight", {}, T::Int(), SafeInset(&Box::right));

  // The explicit reference type lets the methods read the instance's own box without copying it.
  const auto rectOf = [](const JavaCallContext& c) -> Box& { return c.Self<RectInstance>().box; };
  registry.Define("android.graphics.Rect")
      .Constructor(
          {}, [](const JavaCallContext& c) { return std::make_shared<RectInstance>(c.javaClass, Box{}); })
      .Constructor(
          {T::Int(), T::Int(), T::Int(), T::Int()},
          [](const JavaCallContext& c) {
            // The arguments come in the order of Box's members: left, top, right, bottom. Rect(10,
            // 20, 110, 70) has width 100 and height 50, and prints as "Rect(10, 20 - 110, 70)".
            return std::make_shared<RectInstance>(c.javaClass, Box{c.Int(0), c.Int(1), c.Int(2), c.Int(3)});
          })
      .Field("left", T::Int(), GetEdge(&Box::left), SetEdge(&Box::left))
      .Field("top", T::Int(), GetEdge(&Box::top), SetEdge(&Box::top))
      .Field("right", T::Int(), GetEdge(&Box::right), SetEdge(&Box::right))
      .Field("bottom", T::Int(), GetEdge(&Box::bottom), SetEdge(&Box::bottom))
      .Method("width", {}, T::Int(),
              [rectOf](const JavaCallContext& c) { return rectOf(c).right - rectOf(c).left; })
      .Method("height", {}, T::Int(),
              [rectOf](const JavaCallContext& c) { return rectOf(c).bottom - rectOf(c).top; })
      .Method("toString", {}, T::String(), [rectOf](const JavaCallContext& c) {
        const Box& b = rectOf(c);
        return "Rect(" + std::to_string(b.left) + ", " + std::to_string(b.top) + " - " +
               std::to_string(b.right) + ", " + std::to_string(b.bottom) + ")";
      });
}

// Every call makes a separate window with its own decor view still to be created, so a caller that
// needs the same view each time has to keep the window.
std::shared_ptr<JavaInstance> NewWindow() {
  return std::make_shared<WindowInstance>(JavaClassRegistry::Get().Require("android.view.Window"));
}

}  // namespace quarle::engine
