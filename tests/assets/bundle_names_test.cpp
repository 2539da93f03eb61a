// Bundle and asset names of the asset front, the platform folder and the base URL.

#include "assets/bundle_names.h"

#include <gtest/gtest.h>

#include "assets/res_util.h"
#include "assets/utility.h"
#include "shell/app_setting.h"

namespace quarle {
namespace {

TEST(BundleNamesTest, PathsBecomeLowerCaseBundleNamesWithTheSuffix) {
  struct Case {
    std::string got, want;
  };
  // ForAsset appends the suffix unconditionally, while ForUnload leaves a path alone that already
  // ends with it. ForUnload looks for the suffix before it lowers the path: "UI/Icons.BRUND3D"
  // does not match, so it is lowered and then gets a second suffix.
  const std::vector<Case> cases = {
      {BundleNames::ForAsset("UI/Icons"), "ui/icons.brund3d"},
      {BundleNames::ForAsset("ui/icons.brund3d"), "ui/icons.brund3d.brund3d"},  // always appended
      {BundleNames::ForTemplate("UI/UIRoot"), "ui/uiroot.template.brund3d"},
      {BundleNames::ForUnload("UI/Icons"), "ui/icons.brund3d"},
      {BundleNames::ForUnload("UI/Icons.brund3d"), "ui/icons.brund3d"},
      {BundleNames::ForUnload("UI/Icons.BRUND3D"), "ui/icons.brund3d.brund3d"},  // the test is case-sensitive
      {BundleNames::ForAsset("Städte/ÄRGER_Σ"), "städte/ärger_σ.brund3d"},  // every letter, not only ASCII
      {BundleNames::ToLower("A\xff"
                            "B"),
       "a\xff"
       "b"},  // bytes that are no UTF-8 stay
      {BundleNames::LastPathElement("Fx/Glow/Big"), "Big"},
      {BundleNames::LastPathElement("Glow"), "Glow"},
      {BundleNames::LastPathElement("Glow/"), ""},
  };
  // EXPECT rather than ASSERT, so that one wrong name does not hide the cases after it.
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want);
}

TEST(BundleNamesTest, PlatformFoldersOfThePlayersAndNoneElsewhere) {
  using P = RuntimePlatform;
  // The result is optional: the Linux player and the three editors have no bundle folder, and a
  // caller has to handle that.
  const std::vector<std::pair<P, std::optional<std::string>>> cases = {
      {P::OSXPlayer, "OSX"},        {P::WindowsPlayer, "Windows"},    {P::IPhonePlayer, "iOS"},
      {P::Android, "Android"},      {P::WebGLPlayer, "WebGL"},        {P::LinuxPlayer, std::nullopt},
      {P::OSXEditor, std::nullopt}, {P::WindowsEditor, std::nullopt}, {P::LinuxEditor, std::nullopt}};
  for (const auto& [platform, folder] : cases)
    EXPECT_EQ(Utility::GetPlatformForAssetBundles(platform), folder);
  EXPECT_EQ(Utility::GetPlatformName(), AppSetting::PlatformName());
}

TEST(BundleNamesTest, TheBaseUrlIsTheDevelopmentFolderOutsideReleaseBuilds) {
  // IsRelease is static and other tests change it, so the settings are reset before the test sets
  // it.
  AppSetting::ResetForTests();
  AppSetting::IsRelease = true;
  EXPECT_EQ(ResUtil::GetRelativePath(), "");
  AppSetting::IsRelease = false;
  EXPECT_EQ(ResUtil::GetRelativePath(), "file://" + AppSetting::ExportResBaseDir() + "Android/");
  // rfind from position 0 can match only at the very start, which makes this a prefix test. The
  // third slash is the first character of an absolute path, so a relative export folder would fail
  // here.
  EXPECT_EQ(ResUtil::GetRelativePath().rfind("file:///", 0), 0u);
  EXPECT_EQ(ResUtil::GetLuaPath(), AppSetting::ILRCodeDir());
}

}  // namespace
}  // namespace quarle
