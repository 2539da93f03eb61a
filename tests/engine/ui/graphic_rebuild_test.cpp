// Every change to what a graphic shows reaches its mesh in the next frame, with no call
// besides the change itself: the canvas rebuilds only the graphics marked dirty, so a change
// that marks nothing would leave a stale mesh on the screen.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ui/aspect_ratio_fitter.h"
#include "engine/ui/camera.h"
#include "engine/ui/raw_image.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/paint_effect.h"
#include "tests/engine/ui/rebuild_check.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

// Selects the kind of graphic that Build() puts on the target.
enum class Shown { Image, Text, RawImage };

// A 400 x 300 overlay canvas; `panel` stretched in it (300 x 200), `target` stretched in the
// panel (280 x 180) with the graphic under test; `other` a 100 x 100 panel beside them.
struct RebuildScene {
  GameObject* canvas = nullptr;
  GameObject* panel = nullptr;
  GameObject* other = nullptr;
  GameObject* target = nullptr;
  // The graphic under test, owned by the target object; destroying the canvas ends its life too.
  Graphic* graphic = nullptr;
  // The cast gives null when the scene was built with another kind of graphic, so a table row may
  // use only the accessor that matches its `shown` value. The same goes for text() and raw().
  Image* image() const { return dynamic_cast<Image*>(graphic); }
  Text* text() const { return dynamic_cast<Text*>(graphic); }
  RawImage* raw() const { return dynamic_cast<RawImage*>(graphic); }
  RectTransform* rect() const { return target->rectTransform(); }
  // The rows are plain functions outside the fixture, so Build() hands them the screen and frame
  // controls through these two callbacks.
  std::function<void(int, int)> setScreen;
  std::function<void()> frame;
};

// One row of the table: a change that must alter the mesh, and the kind of graphic to try it on.
// Where the default scene would hide the effect, `prepare` first brings the graphic into a state
// in which the change can be seen.
struct Mutation {
  const char* what;
  Shown shown;
  std::function<void(RebuildScene&)> change;
  std::function<void(RebuildScene&)> prepare = nullptr;  // before the mesh is first shown
};

// With the anchors on the parent's corners, the size is the parent's plus sizeDelta, so negative
// values inset the rectangle: 400 x 300 with (-100, -100) gives 300 x 200. The rectangle then
// follows the parent whenever that is resized.
GameObject* Stretched(const char* name, GameObject* parent, Vector2 sizeDelta) {
  GameObject* o = GameObject::Create(name, parent->transform(), TransformKind::Rect);
  o->rectTransform()->SetAnchorMin({0, 0});
  o->rectTransform()->SetAnchorMax({1, 1});
  o->rectTransform()->SetSizeDelta(sizeDelta);
  return o;
}

// Cuts `rect` out of a new 64 x 64 sheet of opaque white, four bytes a pixel. The border stays
// empty unless a row needs slicing.
std::shared_ptr<Sprite> MakeSprite(Rect rect, SpriteBorder border = {}) {
  auto texture = std::make_shared<Texture2D>("sheet", 64, 64);
  texture->rgba.assign(64 * 64 * 4, 255);
  auto sprite = std::make_shared<Sprite>("part");
  sprite->texture = texture;
  sprite->rect = rect;
  sprite->border = border;
  return sprite;
}

// Pins the target to a fixed 150 x 60 so that a new scale factor leaves its rectangle alone. A
// rebuild then has to be caused by the scale itself, not by a change of size that happens to come
// with it.
void Centred(RebuildScene& s) {
  s.rect()->SetAnchorMin({0.5f, 0.5f});
  s.rect()->SetAnchorMax({0.5f, 0.5f});
  s.rect()->SetSizeDelta({150, 60});
}

// The table is built once, on the first call, and its rows act only on the scene passed to them,
// so one row cannot affect the next through the table. A new row must change the mesh visibly, or
// the loop over the table reports it.
const std::vector<Mutation>& Mutations() {
  static const std::vector<Mutation> table = {
      // What the graphic itself shows.
      {"colour", Shown::Image,
       [](RebuildScene& s) {
         s.graphic->SetColor({1, 0, 0, 1});
       }},
      {"alpha", Shown::Text, [](RebuildScene& s) { s.graphic->SetAlpha(0.25f); }},
      {"sprite", Shown::Image,
       [](RebuildScene& s) {
         s.image()->SetSprite(MakeSprite({0, 0, 32, 16}));
       }},
      {"sliced type", Shown::Image, [](RebuildScene& s) { s.image()->SetType(ImageType::Sliced); },
       [](RebuildScene& s) {
         // The border gives slicing something to keep apart; the plain picture would stretch these
         // 8-pixel edges along with the rest.
         s.image()->SetSprite(MakeSprite({0, 0, 64, 64}, {8, 8, 8, 8}));
       }},
      {"fill amount", Shown::Image, [](RebuildScene& s) { s.image()->SetFillAmount(0.3f); },
       [](RebuildScene& s) {
         // The fill amount counts only for a filled image, so the type is set before the first
         // mesh is taken.
         s.image()->SetType(ImageType::Filled);
         s.image()->SetFillMethod(FillMethod::Horizontal);
       }},
      {"fill method", Shown::Image, [](RebuildScene& s) { s.image()->SetFillMethod(FillMethod::Vertical); },
       [](RebuildScene& s) {
         s.image()->SetType(ImageType::Filled);
         s.image()->SetFillMethod(FillMethod::Horizontal);
         // At a full amount both methods would cover the whole rectangle. Half filled, one cuts
         // the width and the other the height.
         s.image()->SetFillAmount(0.5f);
       }},
      {"fill origin", Shown::Image, [](RebuildScene& s) { s.image()->SetFillOrigin(1); },
       [](RebuildScene& s) {
         // Half filled again, so that starting from the other side moves the visible part.
         s.image()->SetType(ImageType::Filled);
         s.image()->SetFillMethod(FillMethod::Horizontal);
         s.image()->SetFillAmount(0.5f);
       }},
      {"preserve aspect", Shown::Image, [](RebuildScene& s) { s.image()->SetPreserveAspect(true); },
       [](RebuildScene& s) {
         // The sprite is 4:1 and the target 280 x 180, so keeping the aspect reduces the picture
         // to 280 x 70.
         s.image()->SetSprite(MakeSprite({0, 0, 64, 16}));
       }},
      {"native size", Shown::Image, [](RebuildScene& s) { s.image()->SetNativeSize(); },
       [](RebuildScene& s) {
         // The native size is taken from the sprite, so one has to be in place before the change.
         s.image()->SetSprite(MakeSprite({0, 0, 64, 16}));
       }},
      {"uv rectangle", Shown::RawImage,
       [](RebuildScene& s) {
         // The quad stays where it is and only its texture coordinates change, to the right half
         // of the texture.
         s.raw()->SetUVRect({0.5f, 0, 0.5f, 1});
       }},
      {"text", Shown::Text, [](RebuildScene& s) { s.text()->SetText("Goodbye"); }},
      {"font size", Shown::Text, [](RebuildScene& s) { s.text()->SetFontSize(30); }},
      {"font style", Shown::Text, [](RebuildScene& s) { s.text()->SetFontStyle(FontStyle::Bold); }},
      {"line spacing", Shown::Text, [](RebuildScene& s) { s.text()->SetLineSpacing(2); },
       [](RebuildScene& s) { s.text()->SetText("one\ntwo"); }},
      {"alignment", Shown::Text, [](RebuildScene& s) { s.text()->SetAlignment(TextAnchor::LowerRight); }},
      {"rich text off shows the tags", Shown::Text,
       [](RebuildScene& s) { s.text()->SetSupportRichText(false); },
       [](RebuildScene& s) { s.text()->SetText("a <b>bold</b> <color=#ff0000ff>red</color> word"); }},
      {"horizontal overflow", Shown::Text,
       [](RebuildScene& s) { s.text()->SetHorizontalOverflow(HorizontalWrapMode::Overflow); },
       [](RebuildScene& s) { s.text()->SetText(std::string(60, 'w') + " and more words"); }},
      {"vertical overflow", Shown::Text,
       [](RebuildScene& s) { s.text()->SetVerticalOverflow(VerticalWrapMode::Overflow); },
       [](RebuildScene& s) { s.text()->SetText(std::string(20, '\n') + "the last line"); }},

      // Its own rectangle.
      {"size", Shown::Image,
       [](RebuildScene& s) {
         // Measured against the 300 x 200 panel, this shrinks the target from 280 x 180 to 260 x
         // 140.
         s.rect()->SetSizeDelta({-40, -60});
       }},
      {"pivot", Shown::Image,
       [](RebuildScene& s) {
         // The size stays the same, but the rectangle's coordinates are measured from the pivot,
         // so the vertices still have to move.
         s.rect()->SetPivot({0, 1});
       }},
      {"anchors", Shown::Text,
       [](RebuildScene& s) {
         // The anchors now span half the panel's width, so the text gets 150 - 20 = 130 units and
         // has to wrap again.
         s.rect()->SetAnchorMax({0.5f, 1});
       }},
      {"lower anchor", Shown::RawImage,
       [](RebuildScene& s) {
         s.rect()->SetAnchorMin({0.25f, 0});
       }},
      {"offset", Shown::Image,
       [](RebuildScene& s) {
         s.rect()->SetOffsetMin({30, 5});
       }},
      {"upper offset", Shown::Text,
       [](RebuildScene& s) {
         s.rect()->SetOffsetMax({-100, -5});
       }},
      {"size along an axis", Shown::Image,
       [](RebuildScene& s) { s.rect()->SetSizeWithCurrentAnchors(0, 33); }},

      // Rectangles above it.
      {"parent size", Shown::Text,
       [](RebuildScene& s) {
         // Nothing on the target is touched. The panel becomes 200 x 280, the stretched target 180
         // x 260, and the dirty mark has to travel down from the parent.
         s.panel->rectTransform()->SetSizeDelta({-200, -20});
       }},
      {"parent anchors", Shown::Image,
       [](RebuildScene& s) {
         // The panel shrinks to 100 x 50, since its anchors now span only the upper-right quarter
         // of the canvas, and the target follows to 80 x 30.
         s.panel->rectTransform()->SetAnchorMin({0.5f, 0.5f});
       }},
      {"screen size", Shown::Image, [](RebuildScene& s) { s.setScreen(800, 300); }},
      {"screen size under a camera canvas", Shown::RawImage, [](RebuildScene& s) { s.setScreen(300, 500); },
       [](RebuildScene& s) {
         // The camera lies outside the canvas, so destroying the canvas does not remove it. The
         // test finds it by this name afterwards and destroys it separately.
         GameObject* cam = GameObject::Create("UICamera");
         auto* camera = cam->AddComponent<Camera>();
         camera->orthographic = true;
         camera->orthographicSize = 5;
         s.canvas->GetComponent<Canvas>()->SetWorldCamera(camera);
         s.canvas->GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
       }},
      {"moved under another parent", Shown::Text,
       [](RebuildScene& s) { s.target->transform()->SetParent(s.other->transform(), false); }},
      {"fitted to its parent's aspect", Shown::Image,
       [](RebuildScene& s) {
         s.target->AddComponent<AspectRatioFitter>()->SetAspectMode(AspectMode::FitInParent);
       }},

      // The canvas it is drawn through.
      {"canvas scale factor, fixed-size text", Shown::Text,
       [](RebuildScene& s) { s.canvas->GetComponent<Canvas>()->SetScaleFactor(2); }, Centred},
      {"canvas scaler, fixed-size text", Shown::Text,
       [](RebuildScene& s) {
         // The 400 x 300 screen is twice the reference in both directions, so the factor goes from
         // 1 to 2 whatever the match value.
         auto* scaler = s.canvas->AddComponent<CanvasScaler>();
         scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
         scaler->SetReferenceResolution({200, 150});
       },
       Centred},
      {"screen size under a canvas scaler, fixed-size text", Shown::Text,
       [](RebuildScene& s) { s.setScreen(800, 600); },
       [](RebuildScene& s) {
         Centred(s);
         auto* scaler = s.canvas->AddComponent<CanvasScaler>();
         scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
         // The reference equals the starting screen, so the first mesh is built at a factor of 1,
         // and the change to 800 x 600 raises it to 2.
         scaler->SetReferenceResolution({400, 300});
       }},
      {"a nested canvas with its own pixels per unit", Shown::Image,
       [](RebuildScene& s) { s.panel->AddComponent<Canvas>()->referencePixelsPerUnit = 400; },
       [](RebuildScene& s) {
         // A sliced sprite is used because the drawn width of its border depends on the pixels per
         // unit, while a simple image would fill the same rectangle as before.
         s.image()->SetSprite(MakeSprite({0, 0, 64, 64}, {8, 8, 8, 8}));
         s.image()->SetType(ImageType::Sliced);
       }},

      // Mesh effects on its object.
      {"effect added", Shown::Text, [](RebuildScene& s) { s.target->AddComponent<Paint>(); }},
      {"effect disabled", Shown::Image,
       [](RebuildScene& s) { s.target->GetComponent<Paint>()->SetEnabled(false); },
       [](RebuildScene& s) { s.target->AddComponent<Paint>(); }},
      {"effect removed", Shown::Text,
       [](RebuildScene& s) { Object::DestroyImmediate(s.target->GetComponent<Paint>()); },
       [](RebuildScene& s) { s.target->AddComponent<Paint>(); }},

      // Changes made while it was not drawn.
      {"changed while its panel was hidden", Shown::Image,
       [](RebuildScene& s) {
         // Hiding, changing and showing happen between two frames. The change is made while the
         // graphic is inactive, so either the mark set then must survive or showing it again must
         // set a new one.
         s.panel->SetActive(false);
         s.graphic->SetColor({0, 0, 1, 1});
         s.panel->SetActive(true);
       }},
      {"panel resized while hidden", Shown::Text,
       [](RebuildScene& s) {
         s.panel->SetActive(false);
         // The target is resized only through its hidden parent: the panel becomes 100 x 300 and
         // the target 80 x 280 by the time it is shown.
         s.panel->rectTransform()->SetSizeDelta({-300, 0});
         s.panel->SetActive(true);
       }},
      {"changed while disabled", Shown::RawImage,
       [](RebuildScene& s) {
         // Here the component alone is switched off while its object stays active, which is a
         // different path from hiding the panel.
         s.graphic->SetEnabled(false);
         s.graphic->SetColor({0, 1, 0, 0.5f});
         s.graphic->SetEnabled(true);
       }},
      {"changed, hidden for a frame, shown again", Shown::Text,
       [](RebuildScene& s) {
         // The change is still pending when the object is hidden, and a whole frame passes without
         // drawing it. That frame must not use up the change.
         s.text()->SetText("changed");
         s.target->SetActive(false);
         s.frame();
         s.target->SetActive(true);
       }},
      {"moved out from under the canvas, changed, moved back", Shown::Image,
       [](RebuildScene& s) {
         // Without a parent there is no canvas above the graphic. The colour changes and a frame
         // passes in that state, so the mesh can catch up only once the target is back under the
         // panel.
         s.target->transform()->SetParent(nullptr, false);
         s.graphic->SetColor({0.5f, 0.5f, 0, 1});
         s.frame();
         s.target->transform()->SetParent(s.panel->transform(), false);
       }},
  };
  return table;
}

class GraphicRebuildTest : public UiTest {
 protected:
  // Each call makes a new scene on a 400 x 300 screen. The callbacks capture the fixture, not the
  // local scene, so they stay valid when the scene is returned by value but must not be used after
  // the test ends.
  RebuildScene Build(Shown shown) {
    SetScreen(400, 300);
    RebuildScene s;
    s.canvas = MakeCanvas();
    s.panel = Stretched("panel", s.canvas, {-100, -100});
    s.other = Stretched("other", s.canvas, {-300, -200});
    s.target = Stretched("target", s.panel, {-20, -20});
    switch (shown) {
      case Shown::Image:
        s.graphic = s.target->AddComponent<Image>();
        break;
      case Shown::Text: {
        auto* text = s.target->AddComponent<Text>();
        // The text is long enough to react to changes of size, alignment and wrapping, which a
        // single short word might not show.
        text->SetFontSize(20);
        text->SetText("Hello wide world of words");
        s.graphic = text;
        break;
      }
      case Shown::RawImage:
        s.graphic = s.target->AddComponent<RawImage>();
        break;
    }
    // Opaque white is a known start from which the rows for colour and alpha are certain to
    // differ.
    s.graphic->SetColor({1, 1, 1, 1});
    s.setScreen = [this](int w, int h) { SetScreen(w, h); };
    s.frame = [this] { Frame(); };
    return s;
  }
};

// For each row, the scene is built and prepared, brought to rest, changed once, and given a single
// frame. No row marks anything dirty by hand, so the change must do that itself.
TEST_F(GraphicRebuildTest, EachChangeReachesTheMeshInTheNextFrameByItself) {
  for (const Mutation& m : Mutations()) {
    // Names the row in any failure message, since the rows all run through the same lines.
    SCOPED_TRACE(m.what);
    RebuildScene s = Build(m.shown);
    if (m.prepare) m.prepare(s);
    // Two frames let work that the first layout sets off finish as well. The assertion after them
    // confirms that no rebuild is pending, so the next one can only come from the change.
    Frame();
    Frame();
    ASSERT_FALSE(s.graphic->verticesDirty());
    // Taken as a copy, because the graphic's own mesh is replaced by the rebuild.
    const UIMesh before = s.graphic->mesh();
    m.change(s);
    Frame();
    // The two checks cover different failures. Comparing with a fresh copy finds a mesh that is
    // stale or only partly updated; comparing with the old mesh finds a row whose change had no
    // effect and would prove nothing.
    EXPECT_TRUE(RebuiltAsAFreshCopyDraws(*s.graphic));
    EXPECT_FALSE(SameMesh(s.graphic->mesh(), before)) << "the change should show";
    // The scene is cleared so that the next row does not share the screen with it or find its
    // camera. The last frame runs with the old objects already gone.
    Object::DestroyImmediate(s.canvas);
    if (GameObject* cam = GameObject::Find("UICamera")) Object::DestroyImmediate(cam);
    Frame();
  }
}

// The counterpart of the test above: marking everything dirty in each frame would pass there, but
// it would raise the rebuild counts here.
TEST_F(GraphicRebuildTest, AnIdleFrameRebuildsNothing) {
  // Everything that lays rectangles out each frame, at rest: a scaled canvas, a fitter, a
  // camera canvas, text and images.
  RebuildScene s = Build(Shown::Text);
  auto* scaler = s.canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  // The screen-to-reference ratios are 0.556 and 0.234, so the factor is fractional. Working it
  // out again each frame must not look like a change.
  scaler->SetReferenceResolution({720, 1280});
  s.panel->AddComponent<Image>();
  s.other->AddComponent<AspectRatioFitter>()->SetAspectMode(AspectMode::EnvelopeParent);
  s.other->AddComponent<RawImage>();
  GameObject* cam = GameObject::Create("UICamera");
  cam->transform()->SetLocalPosition({3, 4, -20});
  auto* camera = cam->AddComponent<Camera>();
  camera->orthographic = true;
  GameObject* world = MakeCanvas("CameraCanvas");
  world->GetComponent<Canvas>()->SetWorldCamera(camera);
  world->GetComponent<Canvas>()->SetRenderMode(RenderMode::ScreenSpaceCamera);
  Stretched("label", world, {-10, -10})->AddComponent<Text>()->SetText("under a camera");
  Frame();
  Frame();
  std::vector<Graphic*> graphics = s.canvas->GetComponentsInChildren<Graphic>();
  for (Graphic* g : world->GetComponentsInChildren<Graphic>()) graphics.push_back(g);
  // Text, Image and RawImage under the first canvas and the label under the second. If one were
  // not found, the loop below would skip it silently.
  ASSERT_EQ(graphics.size(), 4u);
  std::vector<int> counts;
  // Counts are taken after the scene has settled, so the rebuilds needed for the first display do
  // not matter. A single extra rebuild in the three frames that follow is enough to fail.
  for (Graphic* g : graphics) counts.push_back(g->rebuildCount());
  for (int i = 0; i < 3; ++i) Frame();
  for (std::size_t i = 0; i < graphics.size(); ++i)
    EXPECT_EQ(graphics[i]->rebuildCount(), counts[i]) << graphics[i]->gameObject()->name();
}

}  // namespace
}  // namespace quarle::engine::testing
