// The JSON mapper of hot-fix code: hot-fix classes to and from JSON by member names, and
// documents that do not fit, or nest too deep, refused with the place named.

#include <string>

#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;

// Sends JSON texts through the mapper in the hot-fix assembly and compares the text that comes
// back. The cases are methods of one managed class, called by name. A refusal also returns as
// text, beginning with the exception's name, so these tests compare it like any result and catch
// nothing. The fixture loads the assembly in SetUp, and each test returns early without it.
const char* kCases = "HotFix_Quarle.JsonCases";

class JsonMapping : public HotFixTest {
 protected:
  void SetUp() override {
    HotFixTest::SetUp();
    loaded = Load();
  }
  std::string Read(const std::string& json) { return Text(kCases, "Read", {ClrValue(json)}); }
  bool loaded = false;
};

TEST_F(JsonMapping, EveryKindOfMemberGoesThereAndBackAndUnknownKeysAreSkipped) {
  if (!loaded) return;
  // The number 9007199254740993 is 2^53 + 1, which a double cannot hold, so integers must not pass
  // through one. The result also differs from the input on purpose: "next" appears as null,
  // "unknown" is gone, "ReadOnly" keeps its own value and -2 is written as -2.0.
  EXPECT_EQ(
      Read(R"({"id":7,"big":9007199254740993,"weight":0.1,"ratio":0.25,"shiny":true,"name":"剑",)"
           R"("grade":"A","rarity":2,"offset":{"x":1.5,"y":-2},"costs":[1,2],"tags":["a"],)"
           R"("stock":{"gem":3,"ore":0},"extra":null,"Title":"T","ReadOnly":"ignored",)"
           R"("unknown":{"deep":[1]}})"),
      R"({"id":7,"big":9007199254740993,"weight":0.1,"ratio":0.25,"shiny":true,"name":"剑","grade":"A",)"
      R"("rarity":2,"offset":{"x":1.5,"y":-2.0},"costs":[1,2],"tags":["a"],"stock":{"gem":3,"ore":0},)"
      R"("next":null,"extra":null,"Title":"T","ReadOnly":"r/o"})");
  // Members without a key keep what the constructor gave them; nested objects are made too.
  const std::string nested = Read(R"({"next":{"id":8,"tags":[]}})");
  // The outer object has no "tags" key and keeps its default, while the empty list given to the
  // inner one replaces it.
  EXPECT_NE(nested.find(R"("tags":["default"],"stock":null,"next":{"id":8,)"), std::string::npos) << nested;
  EXPECT_NE(nested.find(R"("tags":[],"stock":null,"next":null,)"), std::string::npos) << nested;
  EXPECT_EQ(Text(kCases, "Many"), "2");
}

TEST_F(JsonMapping, UntypedValuesBecomeTheirNaturalTypes) {
  if (!loaded) return;
  const std::pair<const char*, const char*> cases[] = {
      {R"({"extra":[1,"x"]})", "List`1"}, {R"({"extra":{"a":1}})", "Dictionary`2"},
      {R"({"extra":5})", "Int32"},        {R"({"extra":5000000000})", "Int64"},
      {R"({"extra":1.5})", "Double"},     {R"({"extra":"s"})", "String"},
      {R"({"extra":true})", "Boolean"},   {R"({"extra":null})", "null"},
  };
  // Whole numbers become Int32 while they fit; 5000000000 is above 2147483647 and so becomes
  // Int64.
  for (const auto& [json, type] : cases) EXPECT_EQ(Text(kCases, "Extra", {ClrValue(json)}), type) << json;
}

TEST_F(JsonMapping, DatesDecimalsAndGuidsGoThereAndBackAsDotNetSerialisersWriteThem) {
  if (!loaded) return;
  const std::string written = Text(kCases, "WriteStamped");
  EXPECT_TRUE(written.starts_with(R"({"at":"2024-03-05T07:08:09.5Z","price":19.99,)"
                                  R"("id":"0f8fad5b-d9cb-469f-a165-70867728950e",)"
                                  R"("days":["2024-01-02T00:00:00","2024-01-02T03:04:05.0000001)"))
      << written;
  EXPECT_TRUE(written.ends_with(R"("]} | same)")) << "a local time keeps its offset and comes back: " << written;

  const char* kZero = R"("id":"00000000-0000-0000-0000-000000000000","days":null})";
  const std::pair<std::string, std::string> cases[] = {
      {R"({"at":"2024-03-05T07:08:09Z","price":5,"id":"0F8FAD5B-D9CB-469F-A165-70867728950E"})",
       R"({"at":"2024-03-05T07:08:09Z","price":5,"id":"0f8fad5b-d9cb-469f-a165-70867728950e","days":null})"
       " | Utc 638452192890000000 5 0f8fad5bd9cb469fa16570867728950e"},
      {R"({"at":"2024-03-05T07:08:09.1234567","price":-0.1})",
       std::string(R"({"at":"2024-03-05T07:08:09.1234567","price":-0.1,)") + kZero +
           " | Unspecified 638452192891234567 -0.1 00000000000000000000000000000000"},
      {R"({"price":1234567.891,"days":["2000-01-01"]})",
       std::string(R"({"at":"0001-01-01T00:00:00","price":1234567.891,"id":"00000000-0000-0000-0000-000000000000",)") +
           R"("days":["2000-01-01T00:00:00"]} | Unspecified 0 1234567.891 00000000000000000000000000000000)"},
      // What does not fit is refused with the place, as for every other member.
      {R"({"at":"yesterday"})", "JsonException: $.at: \"yesterday\" is not System.DateTime: "},
      {R"({"at":20240305})", "JsonException: $.at: a whole number where System.DateTime is due"},
      {R"({"price":"19.99"})", "JsonException: $.price: a text where System.Decimal is due"},
      {R"({"price":1e30})", "JsonException: $.price: \"1e+30\" is not System.Decimal: "},
      {R"({"id":"not-a-guid"})", "JsonException: $.id: \"not-a-guid\" is not System.Guid: "},
      {R"({"days":[null]})", "JsonException: $.days[0]: null where System.DateTime is due"},
  };
  for (const auto& [json, expected] : cases) {
    const std::string read = Text(kCases, "ReadStamped", {ClrValue(json)});
    EXPECT_TRUE(read.starts_with(expected)) << json << "\n  gave " << read;
  }
}

TEST_F(JsonMapping, DocumentsThatDoNotFitAreRefusedWithThePlace) {
  if (!loaded) return;
  std::string deep = "{}";
  // Each round wraps the document once more, so 70 rounds around the innermost object give 71
  // levels, past the limit of 64.
  for (int level = 0; level < 70; ++level) deep = R"({"next":)" + deep + "}";
  // A place starts at $ for the root and adds .name for a member or key and [n] for an index from
  // zero, so $.costs[1] is the second cost. The value 4294967296 is 2^32, which would become 0 if
  // cut to 32 bits.
  const std::pair<std::string, std::string> cases[] = {
      {R"({"id":"7"})", "$.id: a text where System.Int32 is due"},
      {R"({"costs":[1,"x"]})", "$.costs[1]: a text where System.Int32 is due"},
      {R"({"next":{"costs":[1,2.5]}})", "$.next.costs[1]: a fraction where System.Int32 is due"},
      {R"({"id":4294967296})", "$.id: 4294967296 is out of range for System.Int32"},
      {R"({"big":18446744073709551615})", "$.big: 18446744073709551615 is out of range for System.Int64"},
      {R"({"offset":null})", "$.offset: null where Vector2 is due"},
      {R"({"grade":"AB"})", "$.grade: a text where one character is due"},
      {R"({"stock":{"gem":"x"}})", "$.stock.gem: a text where System.Int32 is due"},
      {R"({"NotData":1})", "$.NotData: System.Action cannot be read from JSON"},
      {R"([1])", "$: an array where HotFix_Quarle.Reward is due"},
      {deep, "the document nests deeper than 64 levels"},
  };
  for (const auto& [json, error] : cases) EXPECT_EQ(Read(json), "JsonException: " + error) << json;
  // Only the start is fixed, which leaves the wording of the parser's own message open.
  EXPECT_TRUE(Read(R"({"id":1)").starts_with("JsonException: the text is not JSON: ")) << Read(R"({"id":1)");
  EXPECT_EQ(Text(kCases, "OpenGeneric"),
            "JsonException: System.Collections.Generic.List`1[T] is an open generic type: nothing can be "
            "made of it");
  const std::string cycle = Text(kCases, "Cycle");
  EXPECT_TRUE(cycle.starts_with("JsonException: $.self.self.self")) << cycle;
  EXPECT_TRUE(cycle.ends_with("the object nests deeper than 64 levels (a cycle of references?)")) << cycle;
}

}  // namespace
}  // namespace quarle::testing
