// `quarle hotfix build` compiles a hot-fix project as a game team keeps it (any folder, here one
// whose name has a space), reports the compiler's errors by file and line, and never replaces
// a good assembly with a failed one.

#include <gtest/gtest.h>

#include <filesystem>

#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

namespace fs = std::filesystem;
using quarle::testing::ReadFile;
using quarle::testing::RunQuarle;
using quarle::testing::TempDir;

// An `async CTask` method needs the framework's task builder compiled in; the define check
// fails the compile unless --define GAME_X reached the compiler.
constexpr const char* kGood = R"(using System;
public static class Main {
#if !GAME_X
#error GAME_X is not defined
#endif
  public static void Start() { CLog.Sys("built"); }
  static async CTask Later() { await RoutineBase.WaitForSeconds(1.0f); }
}
)";

TEST(HotFixBuildTest, CompilesAProjectWithTheFrameworkAndKeepsTheLastGoodAssemblyOnErrors) {
  TempDir dir;
  const fs::path project = dir.Path() / "my game" / "hotfix";
  const fs::path out = dir.Path() / "out dir";
  dir.Write("my game/hotfix/Main.cs", kGood);
  dir.Write("my game/hotfix/obj/Stale.cs", "this is not C#");  // an IDE's output folder
  const std::string args = "hotfix build --source '" + project.string() + "' --out '" + out.string() + "'";

  const auto built = RunQuarle(args + " --define GAME_X");
  ASSERT_EQ(built.status, 0) << built.output;
  ASSERT_TRUE(fs::is_regular_file(out / "HotFix_Quarle.dll"));
  ASSERT_TRUE(fs::is_regular_file(out / "HotFix_Quarle.dll.mdb"));
  const std::string good = ReadFile(out / "HotFix_Quarle.dll");

  const auto undefined = RunQuarle(args);
  EXPECT_EQ(undefined.status, 1);
  EXPECT_NE(undefined.output.find("hotfix/Main.cs("), std::string::npos) << undefined.output;
  EXPECT_NE(undefined.output.find("GAME_X is not defined"), std::string::npos) << undefined.output;

  dir.Write("my game/hotfix/Broken.cs", "public class Broken {\n  int x = ;\n}\n");
  const auto broken = RunQuarle(args + " --define GAME_X");
  EXPECT_EQ(broken.status, 1);
  EXPECT_NE(broken.output.find("Broken.cs(2,"), std::string::npos) << broken.output;
  EXPECT_NE(broken.output.find("error CS"), std::string::npos) << broken.output;
  EXPECT_EQ(ReadFile(out / "HotFix_Quarle.dll"), good) << "a failed build keeps the last good assembly";
  for (const auto& e : fs::directory_iterator(out))
    EXPECT_TRUE(e.path().filename() == "HotFix_Quarle.dll" || e.path().filename() == "HotFix_Quarle.dll.mdb")
        << "left behind: " << e.path();
}

TEST(HotFixBuildTest, BadUseIsExplained) {
  TempDir dir;
  dir.Write("empty/readme.txt", "no sources");
  const std::pair<std::string, std::string> cases[] = {
      {"hotfix", "give a command: build"},
      {"hotfix make", "unknown command 'make'"},
      {"hotfix build --out " + dir.Str(), "--source and --out are required"},
      {"hotfix build --source " + dir.Str() + " --out " + dir.Str() + " --frobnicate 1",
       "unknown option: --frobnicate"},
      {"hotfix build --source " + dir.Str() + "/empty --out " + dir.Str() + "/o --define 'A;B'",
       "--define A;B"},
  };
  for (const auto& [args, message] : cases) {
    const auto r = RunQuarle(args);
    EXPECT_EQ(r.status, 2) << args << "\n" << r.output;
    EXPECT_NE(r.output.find(message), std::string::npos) << args << "\n" << r.output;
  }
  const auto noSources = RunQuarle("hotfix build --source " + dir.Str() + "/empty --out " + dir.Str() + "/o");
  EXPECT_EQ(noSources.status, 1);
  EXPECT_NE(noSources.output.find("no .cs files below"), std::string::npos) << noSources.output;
  EXPECT_EQ(RunQuarle("hotfix build --help").status, 0);
}

TEST(HotFixBuildTest, TheFrameworkShipsItsDocumentationBesideItsAssembly) {
  const std::string xml = ReadFile(quarle::testing::BuildDir() / "app/Quarle.Framework.xml");
  ASSERT_FALSE(xml.empty()) << "no Quarle.Framework.xml beside Quarle.Framework.dll";
  // A type's comment, with the characters XML needs escaped, and a member's.
  EXPECT_NE(xml.find("<member name=\"T:CTask\">"), std::string::npos);
  EXPECT_NE(xml.find("The awaitable task of the hot-fix code. `async CTask` and `async CTask&lt;T&gt;`"),
            std::string::npos);
  EXPECT_NE(xml.find("<member name=\"T:AppSetting\">"), std::string::npos);
  EXPECT_NE(xml.find("<member name=\"M:CTask.OnCompleted(System.Action)\">"), std::string::npos);
}

}  // namespace
}  // namespace quarle
