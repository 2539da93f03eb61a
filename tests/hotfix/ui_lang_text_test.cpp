// Language texts of UI elements, fetched from the hot-fix code's GetLang.

#include "ui/ui_lang_text.h"

#include "assets/ui_mgr.h"
#include "engine/core/game_object.h"
#include "engine/core/rect_transform.h"
#include "engine/ui/text.h"
#include "shell/mgr.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;

// Checks when a language text asks the hot-fix code's GetLang and what it then shows. The test's
// GetLang answers with the key and the language number, so "title@-1" proves which key was sent
// and that the number was -1. LangCalls counts the calls, which tells a new fetch from a text that
// was simply kept. The tests return early when the test code could not be loaded.
class LangTexts : public HotFixTest {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    loaded = Load();
  }
  // A label with a text and a language text for `key`, started by one frame.
  UILangText* Label(const std::string& key, engine::Transform* parent = nullptr) {
    engine::GameObject* o = engine::GameObject::Create("label", parent, engine::TransformKind::Rect);
    o->AddComponent<engine::Text>()->SetText("placeholder");
    UILangText* lang = o->AddComponent<UILangText>();
    lang->key = key;
    Frame();
    return lang;
  }
  int LangCalls() { return Call("HotFix_Quarle.ILRMainCall", "LangCalls").AsInt32(); }
  bool loaded = false;
};

TEST_F(LangTexts, TheTextComesFromGetLangWithMinusOneAndTheSameKeyAsksNothing) {
  if (!loaded) return;
  UILangText* lang = Label("title");
  EXPECT_EQ(lang->Value(), "title@-1");
  // Taken after the label has started, because its first fetch counts as a call too.
  const int calls = LangCalls();
  lang->SetKey("title");
  EXPECT_EQ(LangCalls(), calls) << "the key it has already";
  lang->SetKey("ok");
  EXPECT_EQ(lang->Value(), "ok@-1");
  EXPECT_EQ(LangCalls(), calls + 1);
  lang->SetValue("typed");
  EXPECT_EQ(lang->textTarget->text(), "typed");
  lang->Refresh();
  EXPECT_EQ(lang->Value(), "ok@-1");
}

TEST_F(LangTexts, RefreshLangOfTheUiRootAsksEveryLanguageTextAgain) {
  if (!loaded) return;
  CreateUIRoot();
  UILangText* a = Label("a", Mgr::UI->canvas->transform());
  UILangText* b = Label("b", Mgr::UI->canvas->transform());
  // Both texts are blanked so that their return can only be the work of RefreshLang.
  a->SetValue("");
  b->SetValue("");
  Mgr::UI->RefreshLang();
  EXPECT_EQ(a->Value(), "a@-1");
  EXPECT_EQ(b->Value(), "b@-1");
}

TEST_F(LangTexts, WithoutTheHostTheTextStaysAndWithoutATextElementTheValueIsEmpty) {
  if (!loaded) return;
  // Cleared before the label is made: Label runs the frame in which the first fetch would take
  // place.
  Mgr::ILR = nullptr;
  UILangText* lang = Label("title");
  EXPECT_EQ(lang->Value(), "placeholder");
  lang->SetKey("other");
  EXPECT_EQ(lang->Value(), "placeholder");
  // The host is back for the second half, so the empty value there comes from the missing text
  // element and not from a missing host.
  Mgr::ILR = ilr;
  engine::GameObject* bare = engine::GameObject::Create("bare", nullptr, engine::TransformKind::Rect);
  UILangText* alone = bare->AddComponent<UILangText>();
  Frame();
  alone->SetKey("x");  // fetched, with nowhere to show it
  EXPECT_EQ(alone->Value(), "");
}

}  // namespace
}  // namespace quarle::testing
