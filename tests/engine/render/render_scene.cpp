/*
 * Builds small UI scenes as trees of game objects and renders them off-screen into a picture that
 * a test can examine. The helpers create an object under its parent and attach an image or text to
 * it, and the golden scene is put together from them alone. The shot then steps the player and
 * draws. The screen size held by the player's device is the state they share: it must be set
 * before the shot, which reads it to size its target.
 */
#include "tests/engine/render/render_scene.h"

#include "engine/log/engine_log.h"
#include "engine/render/screen_renderer.h"
#include "engine/ui/canvas_scaler.h"

namespace quarle::engine::testing {

RenderTest::RenderTest() {
  EngineLog::SetConsole(false);
  // Exactly half of the golden scene's 720 x 1280 design on both axes, so there one design unit is
  // half a pixel.
  SetScreen(360, 640);
}

GameObject* RenderTest::MakeOverlayCanvas(const char* name) {
  GameObject* o = GameObject::Create(name, nullptr, TransformKind::Rect);
  o->AddComponent<Canvas>();
  return o;
}

GameObject* RenderTest::MakeRect(const char* name, GameObject* parent, Vector2 size, Vector2 position) {
  // The parent is dereferenced here, so it must not be null; a canvas has its own helper.
  GameObject* o = GameObject::Create(name, parent->transform(), TransformKind::Rect);
  o->rectTransform()->SetSizeDelta(size);
  o->rectTransform()->SetAnchoredPosition(position);
  return o;
}

GameObject* RenderTest::MakeStretched(const char* name, GameObject* parent) {
  // With the anchors on the parent's corners, the size delta is a difference from the parent's
  // size, so zero means equal to it.
  GameObject* o = MakeRect(name, parent, {0, 0});
  o->rectTransform()->SetAnchorMin({0, 0});
  o->rectTransform()->SetAnchorMax({1, 1});
  return o;
}

Image* RenderTest::AddImage(GameObject* o, Color color, std::shared_ptr<Sprite> sprite) {
  auto* image = o->AddComponent<Image>();
  image->SetColor(color);
  if (sprite) image->SetSprite(std::move(sprite));
  return image;
}

Text* RenderTest::AddText(GameObject* o, const std::string& text, int size, Color color,
                          TextAnchor alignment) {
  auto* t = o->AddComponent<Text>();
  t->SetText(text);
  t->SetFontSize(size);
  t->SetColor(color);
  t->SetAlignment(alignment);
  return t;
}

std::shared_ptr<Sprite> RenderTest::WholeSprite(std::shared_ptr<Texture2D> texture, SpriteBorder border) {
  auto sprite = std::make_shared<Sprite>("sprite");
  // Read the size before the next line moves the texture away; afterwards the pointer is empty.
  sprite->rect = {0, 0, static_cast<float>(texture->width), static_cast<float>(texture->height)};
  sprite->texture = std::move(texture);
  sprite->border = border;
  return sprite;
}

void RenderTest::BuildGoldenScene() {
  GameObject* canvas = MakeOverlayCanvas();
  auto* scaler = canvas->AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({720, 1280});
  AddImage(MakeStretched("Background", canvas), {0.06f, 0.09f, 0.16f, 1});

  // An image: a 16 x 16 texture of four coloured quarters, drawn at 160 x 160.
  auto quarters = MakeTexture(16, 16, [](int x, int y) {
    // Rows count from the bottom, so y >= 8 is the upper half. Four different colours make a
    // flipped or mirrored picture show.
    if (y >= 8) return x < 8 ? Color32{235, 87, 87, 255} : Color32{242, 201, 76, 255};
    return x < 8 ? Color32{39, 174, 96, 255} : Color32{47, 128, 237, 255};
  });
  AddImage(MakeRect("Logo", canvas, {160, 160}, {-220, 480}), {1, 1, 1, 1}, WholeSprite(quarters));

  // A sliced sprite: a 24 x 24 frame with 6-pixel edges stretched to 520 x 120; the edges
  // stay 6 units wide, the middle stretches.
  auto frame = MakeTexture(24, 24, [](int x, int y) {
    const bool edge = x < 6 || y < 6 || x >= 18 || y >= 18;
    const bool corner = (x < 6 || x >= 18) && (y < 6 || y >= 18);
    // Corners are edges too, so they must be tested first to come out white.
    if (corner) return Color32{255, 255, 255, 255};
    return edge ? Color32{86, 204, 242, 255} : Color32{45, 49, 66, 255};
  });
  Image* banner = AddImage(MakeRect("Banner", canvas, {520, 120}, {80, 480}), {1, 1, 1, 1},
                           WholeSprite(frame, {6, 6, 6, 6}));
  banner->SetType(ImageType::Sliced);
  // A sibling added after the banner, so that it is drawn over it.
  AddText(MakeRect("BannerText", canvas, {500, 100}, {80, 480}), "Quarle 1.0.3 ready", 40, {1, 1, 1, 1});

  // Text in two scripts.
  AddText(MakeRect("Latin", canvas, {660, 70}, {0, 340}), "Update the game, then play.", 36,
          {0.95f, 0.95f, 0.95f, 1});
  AddText(MakeRect("Chinese", canvas, {660, 70}, {0, 270}), "正在更新资源 3/7 速度:1.2MB/秒", 36,
          {0.34f, 0.8f, 0.95f, 1});

  // A progress bar: its cover shows 40 % done.
  GameObject* bar = MakeRect("Progress", canvas, {600, 28}, {0, -560});
  AddImage(MakeStretched("Fill", bar), {0.34f, 0.8f, 0.95f, 1});
  // Created after the fill, so it lies on top and hides part of it.
  Image* cover = AddImage(MakeStretched("Cover", bar), {0.18f, 0.19f, 0.26f, 1});
  cover->SetType(ImageType::Filled);
  cover->SetFillMethod(FillMethod::Horizontal);
  cover->SetFillOrigin(static_cast<int>(OriginHorizontal::Right));
  // Filled from the right, the cover hides 0.6 * 600 = 360 units and leaves 240 of the bar visible
  // on the left.
  cover->SetFillAmount(0.6f);

  // A dialog with a title, wrapped text and two buttons.
  GameObject* dialog = MakeRect("Dialog", canvas, {620, 420}, {0, -160});
  Image* panel = AddImage(dialog, {0.9f, 0.92f, 1, 0.96f}, WholeSprite(frame, {6, 6, 6, 6}));
  panel->SetType(ImageType::Sliced);
  GameObject* title = MakeRect("Title", dialog, {560, 60}, {0, 150});
  Text* titleText = AddText(title, "资源下载", 40, {1, 1, 1, 1});
  titleText->SetFontStyle(FontStyle::Bold);
  AddText(MakeRect("Content", dialog, {540, 160}, {0, 30}),
          "有资源需要下载,大小12.5MB,\n现在是否开始下载？ Download now?", 30, {0.9f, 0.9f, 0.9f, 1});
  // Positions are relative to the dialog's centre: this button spans x 20 to 240 and the other
  // -240 to -20.
  GameObject* ok = MakeRect("BtnConfirm", dialog, {220, 80}, {130, -140});
  AddImage(ok, {0.18f, 0.5f, 0.93f, 1});
  AddText(MakeStretched("Text", ok), "确定", 32, {1, 1, 1, 1});
  GameObject* cancel = MakeRect("BtnCancel", dialog, {220, 80}, {-130, -140});
  AddImage(cancel, {0.45f, 0.47f, 0.52f, 1});
  AddText(MakeStretched("Text", cancel), "取消", 32, {1, 1, 1, 1});
}

PngImage RenderTest::Shoot() {
  // One frame must run before drawing, so that components act on the scene as it was just built.
  player.Step(1.0f / 30);
  auto screen = ScreenRenderer::Offscreen(player.device().screenWidth, player.device().screenHeight);
  screen->Render();
  return screen->ReadPixels();
}

}  // namespace quarle::engine::testing
