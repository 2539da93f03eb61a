// The config value reader from hot-fix code, in both execution engines: hot-fix records read
// by reflection in the hot-fix domain, Lang fields once the redirection is registered, the
// hot-fix code's current culture, rows that do not fit, and the helpers of Quarle.Framework.dll.

#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include "config/config_utils.h"
#include "engine/clr/clr_string.h"
#include "tests/hotfix/hot_fix_test_support.h"

namespace quarle::testing {
namespace {

using engine::ClrObject;
using engine::ClrValue;

// Every test in this suite enters managed code through this one class, by method name, so a method
// renamed there has to be renamed here too.
const char* kCases = "HotFix_Quarle.ConfigCases";

// Value-parameterised by execution engine: each TEST_P body runs once per engine and must give the
// same text in both. Call, Text and ilr come from the base fixture.
class HotFixRecords : public HotFixEngineTest {
 protected:
  void SetUp() override {
    // Registered ahead of the base set-up, so the native entry points are already in place when
    // the base class starts its own work.
    ConfigUtils::RegisterInternalCalls();
    HotFixEngineTest::SetUp();
  }

  // A managed string[] of the row's texts ("\x01" stands for null).
  static ClrValue Texts(const std::vector<std::string>& row) {
    // The array is allocated in the domain current at the time of the call, so a row can be built
    // only once the runtime is up, which here means after SetUp.
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_string_class(), row.size());
    // mono_array_setref stores through the garbage collector's write barrier, which a plain
    // assignment into the array would bypass. The null marker keeps a missing text apart from an
    // empty one, and the reader treats them differently.
    for (std::size_t i = 0; i < row.size(); ++i)
      mono_array_setref(array, i, row[i] == "\x01" ? nullptr : engine::ClrStringFromUtf8(row[i]));
    // A MonoArray begins with its MonoObject header, which is what makes this cast valid.
    return ClrObject(reinterpret_cast<MonoObject*>(array));
  }

  // The whole row travels as one string[] argument, not as one argument per text. The managed
  // method answers with a printed record, or with the text of the exception.
  std::string Read(const char* method, const std::vector<std::string>& row) {
    return Text(kCases, method, {Texts(row)});
  }
};

TEST_P(HotFixRecords, ARowFillsThePublicFieldsInOrder) {
  // Lists of lists split at ';' first and at '_' inside each part, so "4_5;6" becomes [4, 5] and
  // [6].
  EXPECT_EQ(Read("Item", {"7", "abc", "1;2;3", "4_5;6"}),
            "id=7 name=abc costs=[1, 2, 3] groups=([4, 5], [6])");
  // A null text leaves a string field null, while empty texts give empty collections. The fifth
  // text has no field to go to and is ignored without an error.
  EXPECT_EQ(Read("Item", {"7", "\x01", "", "", "surplus"}), "id=7 name=null costs=[] groups=()");
  EXPECT_EQ(Call(kCases, "HiddenAfterRead"), ClrValue(-1)) << "a private field is no column";
  // Twenty texts for twenty fields, matched by position, so a field inserted in the managed class
  // shifts all texts after it. " TRUE " shows that case and outer spaces do not matter for a bool,
  // "a;;b" keeps its empty middle part, and "1_2;3#4" nests three deep: '#' outermost, then ';',
  // then '_'. The last two texts, x and y, do not show up in their fields' printed values.
  EXPECT_EQ(
      Read("Every",
           {"-9000000000", "-3",         "12",  "200",  "0.25", "1.5",   " TRUE ", "2024-01-02 03:04:05",
            "s",           "true;False", "0.5", "a;;b", "1;-2", "0;255", "2.5",    "3",
            "4;5",         "1_2;3#4",    "x",   "y"}),
      "l=-9000000000 s=-3 i=12 b=200 d=0.25 f=1.5 flag=True when=2024-01-02 03:04:05 text=s flags=[True, "
      "False] floats=[0.5] texts=[a, , b] shorts=[1, -2] bytes=[0, 255] doubles=[2.5] ints=[3] longs=[4, 5] "
      "nested=(([1, 2], [3]), ([4])) rarity=Rare items=[]");
  EXPECT_EQ(Read("PointRow", {"3", "-4"}), "x=3 y=-4") << "a struct record";
}

TEST_P(HotFixRecords, ClassLevelFieldsAreColumnsAndAFailingRowChangesNone) {
  // Own fields first (the class-level one included), then the base class's instance fields.
  EXPECT_EQ(Read("Derived", {"x", "3", "9"}), "label=x Loaded=3 baseId=9 Loaded=3");
  // The bad text sits in the last column on purpose: label and Loaded have readable texts before
  // it, so a reader that stored values as it went would already have changed the class-level field
  // when it failed.
  EXPECT_EQ(Read("Derived", {"y", "4", "bad"}),
            "ConfigException: HotFix_Quarle.DerivedRow: row [\"y\", \"4\", \"bad\"]: field \"baseId\" (3rd, "
            "Int32): "
            "\"bad\" is not an Int32");
  // An Int32 column cannot take a null text. The comparison covers the 16 characters of the prefix
  // and leaves the rest of the message open.
  EXPECT_EQ(Read("Derived", {"z", "\x01", "1"}).substr(0, 16), "ConfigException:");
  EXPECT_EQ(Text(kCases, "Derived", {Texts({"w", "3", "1"})}).substr(0, 7), "label=w");
}

TEST_P(HotFixRecords, RowsThatDoNotFitNameTheRowAndTheField) {
  // Each pair holds a row and the message expected for it, without the exception's name. Columns
  // and parts are counted from 1. In the short row two texts meet four fields, so the error names
  // the third field, the first one left without a text.
  const std::pair<std::vector<std::string>, std::string> cases[] = {
      {{"x", "a", "", ""},
       R"(HotFix_Quarle.ItemRow: row ["x", "a", "", ""]: field "id" (1st, Int32): "x" is not an Int32)"},
      {{"1", "a", "1;;2", ""},
       R"(HotFix_Quarle.ItemRow: row ["1", "a", "1;;2", ""]: field "costs" (3rd, Int32[]): part 2 of "1;;2": "" is not an Int32)"},
      {{"1", "a"},
       R"(HotFix_Quarle.ItemRow: row ["1", "a"] has 2 texts for 4 fields: field "costs" (3rd, Int32[]) has none)"},
      {{"\x01", "a", "", ""},
       R"(HotFix_Quarle.ItemRow: row ["null", "a", "", ""]: field "id" (1st, Int32): no text where an Int32 is due)"},
  };
  for (const auto& [row, error] : cases) EXPECT_EQ(Read("Item", row), "ConfigException: " + error);
  // Three attempts joined by '|': an open generic type, a class without a parameterless
  // constructor and an interface. Each must end in a ConfigException that names the type.
  EXPECT_EQ(
      Text(kCases, "Unmakeable"),
      "ConfigException: System.Collections.Generic.List`1[T] is an open generic type: nothing can be made of "
      "it|ConfigException: System.String cannot be made: it has no parameterless constructor|"
      "ConfigException: System.IDisposable cannot be made: it has no parameterless constructor");
}

TEST_P(HotFixRecords, LangFieldsAreMadeOnlyOnceTheRedirectionIsRegistered) {
  // These two reads have to come before Register. Without the redirection a Lang column is left
  // null and the row still succeeds, so the missing step shows up as an absent title and not as an
  // error.
  EXPECT_EQ(Read("Titled", {"1", "title_key"}), "id=1 title=null");
  EXPECT_EQ(Read("TitledByType", {"1", "title_key"}), "id=1 title=null");
  Call(kCases, "Register");
  // Registration hands the native side the very domain the interpreter runs in, compared here as
  // raw pointers.
  EXPECT_EQ(ConfigUtils::appDomain(), ilr->appdomain()->Raw());
  EXPECT_EQ(Read("Titled", {"1", "title_key"}), "id=1 title=Lang(title_key)");
  EXPECT_EQ(Read("TitledByType", {"2", "k"}), "id=2 title=Lang(k)");
  EXPECT_EQ(Read("TitledInEditor", {"1", "title_key"}), "id=1 title=null")
      << "the editor reading has no domain";
}

TEST_P(HotFixRecords, NumbersFollowTheHotFixCodesCurrentCulture) {
  // In German format the comma is the decimal separator and the dot groups digits, so "1.234,5"
  // reads as 1234.5. The '|' separates the parts.
  Call(kCases, "UseCulture", {ClrValue("de-DE")});
  EXPECT_EQ(Text(kCases, "Named", {ClrValue("1,5|1.234,5"), ClrValue("double")}), "[1.5, 1234.5]");
  EXPECT_EQ(Text(kCases, "Named", {ClrValue("1,5|2"), ClrValue("generic")}), "[1.5, 2]")
      << "the platform's general conversion agrees";
  Call(kCases, "UseCulture", {ClrValue("en-US")});
  // The same "1,5" under en-US has a group separator in it, which is dropped whatever its
  // position, giving 15.
  EXPECT_EQ(Text(kCases, "Named", {ClrValue("1,5|2"), ClrValue("double")}), "[15, 2]");
  // fr-FR groups with a no-break space, and a typed space stands for it.
  Call(kCases, "UseCulture", {ClrValue("fr-FR")});
  // The first part holds a typed space and the second a real U+00A0; both must count as grouping.
  EXPECT_EQ(Text(kCases, "Named", {ClrValue("1 000,5|2\u00A0500"), ClrValue("double")}), "[1000.5, 2500]");
  EXPECT_EQ(Text(kCases, "Named", {ClrValue("1 000,5|2 500"), ClrValue("generic")}), "[1000.5, 2500]")
      << "the platform's general conversion agrees";
}

TEST_P(HotFixRecords, TheNamedReadingsListsAndHelpers) {
  // Text, kind of reading and expected print. 256 is a number but too large for a byte, so it is
  // reported as out of range and not as malformed. The "int" kind yields a single value, hence no
  // brackets around 12.
  const std::tuple<const char*, const char*, const char*> named[] = {
      {"255|0", "byte", "[255, 0]"},
      {"256", "byte", "ConfigException: part 1 of \"256\": \"256\" is out of range for a Byte"},
      {"-7|8", "short", "[-7, 8]"},
      {"9000000000", "long", "[9000000000]"},
      {" True|false ", "bool", "[True, False]"},
      {"", "bool", "[]"},
      {" 12 ", "int", "12"},
  };
  for (const auto& [text, kind, expected] : named)
    EXPECT_EQ(Text(kCases, "Named", {ClrValue(text), ClrValue(kind)}), expected) << kind << " " << text;
  EXPECT_EQ(Text(kCases, "Arrays", {ClrValue("")}), "[] [] []");
  // An empty text as a whole means no elements, but an empty part between separators is still a
  // part and must parse.
  EXPECT_EQ(Text(kCases, "Arrays", {ClrValue("1;;2")}),
            "ConfigException: part 2 of \"1;;2\": \"\" is not an Int32");
  EXPECT_EQ(Text(kCases, "Lists", {ClrValue("1_2;3")}), "([1, 2], [3]) (([1, 2], [3]))");
  EXPECT_EQ(Text(kCases, "Nested", {ClrValue("1_2;3#4")}), "(([1, 2], [3]), ([4]))");
  // A trailing '#' opens a second group, which holds one empty list. Compare the next check, where
  // a wholly empty text gives no lists at all.
  EXPECT_EQ(Text(kCases, "Nested", {ClrValue("1#")}), "(([1]), ([]))");
  EXPECT_EQ(Text(kCases, "Lists", {ClrValue("")}), "() ()");
  EXPECT_EQ(Text(kCases, "Dictionary"), "False 0 True False 2 0");
  // The separator is passed as its character code in an int. Asking for 5 where the text has two
  // separators gives the same result as asking for 1.
  EXPECT_EQ(Text(kCases, "Cut", {ClrValue("a/b/c"), ClrValue(std::int32_t{'/'}), ClrValue(1)}), "a/b");
  EXPECT_EQ(Text(kCases, "Cut", {ClrValue("a/b/c"), ClrValue(std::int32_t{'/'}), ClrValue(5)}), "a/b");
}

// EngineName supplies the suffix that tells the two runs of a test apart in the output.
INSTANTIATE_TEST_SUITE_P(Engines, HotFixRecords, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
