/*
 * Checks keyboard moves of the selection and the life of an input field's edit. Keys go in through
 * the player and take effect when a frame runs, while selection changes go straight to the event
 * system and are checked without one. Handlers and listeners append to vectors in the fixtures, so
 * the tests compare whole histories and would notice an extra or missing event.
 */
#include <string>
#include <vector>

#include "engine/ui/event_system.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "tests/engine/ui/ui_test_support.h"

namespace quarle::engine::testing {
namespace {

class MoveRecorder : public ComponentOf<MoveRecorder>, public IMoveHandler {
 public:
  // The log is borrowed and may be null, in which case moves are ignored.
  explicit MoveRecorder(std::vector<std::string>* log = nullptr) : log_(log) {}
  void OnMove(AxisEventData& e) override {
    if (log_ != nullptr)
      log_->push_back(std::to_string(static_cast<int>(e.moveDir)) + " (" +
                      std::to_string(static_cast<int>(e.moveVector.x)) + "," +
                      std::to_string(static_cast<int>(e.moveVector.y)) + ")");
  }

 private:
  std::vector<std::string>* log_;
};

class SelectionTest : public UiTest {
 protected:
  SelectionTest() {
    SetScreen(1000, 1000);
    system = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    canvas = MakeCanvas();
  }
  EventSystem* system;
  GameObject* canvas;
  std::vector<std::string> log;
};

TEST_F(SelectionTest, AnArrowKeyMovesTheSelectionOncePerPress) {
  GameObject* item = MakeRect("item", canvas, {100, 100});
  item->AddComponent<MoveRecorder>(&log);
  player.KeyDown(KeyCode::LeftArrow);
  Frame();
  EXPECT_EQ(log, std::vector<std::string>{}) << "nothing is selected";
  // Released for a frame so that the next press of the same key counts as a new one.
  player.KeyUp(KeyCode::LeftArrow);
  Frame();

  system->SetSelectedGameObject(item);
  player.KeyDown(KeyCode::LeftArrow);
  Frame();
  Frame();  // held: no repeat
  player.KeyUp(KeyCode::LeftArrow);
  player.KeyDown(KeyCode::DownArrow);
  Frame();
  // Both arrows go down before the same frame. Up comes first in the order, so Right leaves no
  // entry in the log.
  player.PressKey(KeyCode::UpArrow);
  player.PressKey(KeyCode::RightArrow);
  Frame();
  // MoveDirection: Left 0, Up 1, Right 2, Down 3; one move a frame, the first arrow in that order.
  EXPECT_EQ(log, (std::vector<std::string>{"0 (-1,0)", "3 (0,-1)", "1 (0,1)"}));
}

// Adds a field with its text and placeholder as children, and records the values passed to both
// events.
class InputFieldTest : public SelectionTest {
 protected:
  InputFieldTest() {
    GameObject* o = MakeRect("Input", canvas, {300, 60});
    field = o->AddComponent<InputField>();
    shown = MakeRect("Text", o, {300, 60})->AddComponent<Text>();
    placeholder = MakeRect("Placeholder", o, {300, 60})->AddComponent<Text>();
    placeholder->SetText("名字");
    field->SetTextComponent(shown);
    field->SetPlaceholder(placeholder);
    field->onValueChanged.AddListener([this](std::string s) { changes.push_back(s); });
    field->onEndEdit.AddListener([this](std::string s) { ends.push_back(s); });
  }
  InputField* field;
  Text* shown;
  Text* placeholder;
  std::vector<std::string> changes, ends;
};

TEST_F(InputFieldTest, TheTextIsCutToTheLimitInCharactersAndShownInsteadOfThePlaceholder) {
  EXPECT_TRUE(placeholder->enabled());
  // The limit counts characters, not bytes: three of these take nine bytes, and a cut at three
  // bytes would leave one.
  field->characterLimit = 3;
  field->SetText("勇者之剑");  // four characters of three bytes each
  EXPECT_EQ(field->text(), "勇者之");
  EXPECT_EQ(shown->text(), "勇者之");
  EXPECT_FALSE(placeholder->enabled());
  field->SetText("勇者之剑!");  // cut to the same text: no change
  field->SetText("");
  EXPECT_TRUE(placeholder->enabled());
  // Three calls to SetText give two events, because the second was cut to the text already there.
  EXPECT_EQ(changes, (std::vector<std::string>{"勇者之", ""}));
}

TEST_F(InputFieldTest, SelectingFocusesTheFieldAndLosingTheSelectionEndsTheEdit) {
  system->SetSelectedGameObject(field->gameObject());
  EXPECT_TRUE(field->isFocused());
  // Set while the field is focused, so this is the value the end of the edit reports.
  field->SetText("Ann");
  system->SetSelectedGameObject(nullptr);
  EXPECT_FALSE(field->isFocused());
  field->DeactivateInputField();  // no edit in progress: nothing more
  // A single entry: deactivating a field that has already lost its focus does not report the end
  // twice.
  EXPECT_EQ(ends, std::vector<std::string>{"Ann"});

  field->SetInteractable(false);
  field->ActivateInputField();
  EXPECT_FALSE(field->isFocused()) << "a field that takes no input cannot be focused";
}

}  // namespace
}  // namespace quarle::engine::testing
