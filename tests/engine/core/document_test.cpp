// Object documents from outside: nesting is bounded while the text is parsed and again while
// the hierarchy is built, so a hostile document ends with an error instead of the stack.

#include "engine/core/document.h"

#include <gtest/gtest.h>

#include "engine/core/json_depth.h"
#include "engine/core/player.h"
#include "engine/core/scene.h"
#include "engine/core/template_source.h"
#include "tests/support/hostile_input.h"

namespace quarle::engine {
namespace {

using testing::NestedArrays;
using testing::NestedTemplate;

TEST(DocumentTest, TextNestedDeeperThanTheBoundIsRefusedWhileItIsParsed) {
  struct Case {
    // Names the case in the trace, since the text itself can be tens of thousands of levels long.
    const char* what;
    std::string text;
    const char* error;  // empty: parsed
  };
  // Each object level of a template costs two levels of JSON nesting, the object and the children
  // array around the next one. So 64 objects nest to 127 levels and still parse, while 65 nest to
  // 129 and pass the bound of 128.
  const Case cases[] = {
      {"arrays at the bound", NestedArrays(kMaxDocumentDepth), ""},
      {"arrays one past the bound", NestedArrays(kMaxDocumentDepth + 1), "nested deeper than 128 levels"},
      {"objects at the bound", NestedTemplate(kMaxObjectDepth), ""},
      {"objects one past the bound", NestedTemplate(kMaxObjectDepth + 1), "nested deeper than 128 levels"},
      {"fifty thousand levels", NestedTemplate(50000), "nested deeper than 128 levels"},
      {"cut short", R"({"name":"n","children":[)", "not valid JSON"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const nlohmann::json doc = ParseDocument(c.text);
      // Reached only when parsing succeeded, which is right just for the cases with an empty
      // error.
      EXPECT_STREQ(c.error, "") << "parsed";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
      // The search above finds an empty fragment in every message, so without this line a case
      // expected to parse would pass even when it threw.
      EXPECT_STRNE(c.error, "");
    }
  }
}

// The bounded parser builds its own tree: within the bound it must give exactly what
// nlohmann's parser gives (value kinds, key order, the last of duplicate keys, numbers as
// integer, unsigned or float) and fail with the same message.
TEST(DocumentTest, TextWithinTheBoundParsesAsNlohmannsOwnParserDoes) {
  const char* cases[] = {
      R"({"name":"Root","children":[{"name":"A","rect":{"sizeDelta":[120,40.5]}},{"name":"B"}]})",
      R"({"b":1,"a":2,"b":3})",
      R"([-1, 18446744073709551615, 1.0, 1e3, true, false, null, "\u00e9\n", [], {}])",
      R"("just text")",
      R"(  7  )",
      R"([[{"x":[[[]]]}], {"y":{"z":{}}}])",
      R"({"name":"n","children":[)",
      R"({"a":1,})",
      R"({"a" 1})",
      R"([1] 2)",
      R"()",
      "[\"\x01\"]",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    std::string expected, got;
    try {
      expected = nlohmann::json::parse(text).dump();
    } catch (const nlohmann::json::parse_error& e) {
      // The prefix keeps a failure from ever comparing equal to a dumped value, so both parsers
      // must fail together and with the same text.
      expected = std::string("error: ") + e.what();
    }
    try {
      got = ParseJsonWithinDepth(text, kMaxDocumentDepth).dump();
    } catch (const nlohmann::json::parse_error& e) {
      // Only parse_error is caught, as for the expected side; an exception of another kind escapes
      // and fails the test.
      got = std::string("error: ") + e.what();
    }
    EXPECT_EQ(got, expected);
  }
}

// A document made in code is not parsed: the builder itself stops at the object bound.
nlohmann::json NestedInCode(int levels) {
  // The tree grows from the leaf outwards, each round wrapping what exists in a new parent. The
  // leaf counts as level one, so levels = 3 wraps it twice.
  nlohmann::json doc = {{"name", "leaf"}};
  for (int i = 1; i < levels; ++i) {
    nlohmann::json parent = {{"name", "n"}, {"children", nlohmann::json::array()}};
    // Moving matters here: a copy would duplicate the whole subtree in every round, quadratic work
    // at 50000 levels.
    parent["children"].push_back(std::move(doc));
    doc = std::move(parent);
  }
  return doc;
}

TEST(DocumentTest, ObjectsNestedDeeperThanTheBoundAreNotBuiltAndLeaveNothingBehind) {
  Player player;
  GameObject* top = BuildFromDocument(NestedInCode(kMaxObjectDepth));
  // Counts the top object itself, then one more for each step down through the first children.
  int levels = 1;
  for (Transform* t = top->transform(); t->childCount() > 0; t = t->GetChild(0)) ++levels;
  EXPECT_EQ(levels, kMaxObjectDepth);
  // Clears the scene, because the checks below expect no roots at all after a refused build.
  Object::DestroyImmediate(top);

  for (const int depth : {kMaxObjectDepth + 1, 50000}) {
    SCOPED_TRACE(depth);
    try {
      BuildFromDocument(NestedInCode(depth));
      ADD_FAILURE() << "built";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("lies deeper than 64 levels"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(player.scene().roots().empty()) << "the partly built copy is destroyed";
  }
}

TEST(DocumentTest, FieldsOfTheWrongKindAreRefusedAsTheBuilderSaysAndLeaveNothingBehind) {
  Player player;
  const char* cases[] = {
      R"({"name":{"anchorMin":[0,0]}})",
      R"({"name":"Root","active":"yes"})",
      R"({"name":"Root","children":[{"name":"Child","active":1}]})",
      R"({"name":"Root","children":[{"name":7}]})",
      R"({"name":"Root","children":5})",
      R"({"name":"Root","components":[{"type":3}]})",
  };
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    // nlohmann's own type errors do not derive from std::runtime_error, so one that leaked out of
    // the parser or builder unconverted would fail this check.
    EXPECT_THROW(BuildFromDocument(ParseDocument(text)), std::runtime_error);
    EXPECT_TRUE(player.scene().roots().empty());
  }
}

TEST(DocumentTest, AnUnknownComponentNamesTheBundleTheTemplateAndTheObjectsPath) {
  Player player;
  auto asset = std::make_shared<GameObjectTemplate>(
      "MainUI", ParseDocument(R"({"name":"MainUI","children":[{"name":"Panel","children":[)"
                              R"({"name":"Icon","components":[{"type":"Imag"}]}]}]})"));
  // The bundle is set on the asset apart from the document, and the error has to bring both
  // together with the path of names from the root down to the failing object.
  asset->bundle = "ui/main/mainui.template.brund3d";
  try {
    TemplateSource(asset).Instantiate();
    ADD_FAILURE() << "built";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(),
                 "bundle 'ui/main/mainui.template.brund3d', template 'MainUI': object 'MainUI/Panel/Icon': "
                 "unknown component type 'Imag'");
  }
  EXPECT_TRUE(player.scene().roots().empty());
}

}  // namespace
}  // namespace quarle::engine
