// The bundle manifest: hashes, direct and transitive dependencies (diamonds and cycles), and
// the manifest bundle read as the asset "AssetBundleManifest".

#include <gtest/gtest.h>

#include "engine/bundle/asset_bundle.h"
#include "engine/bundle/asset_bundle_manifest.h"
#include "tests/engine/bundle/bundle_test_support.h"

namespace quarle::engine::testing {
namespace {

using Names = std::vector<std::string>;

std::vector<ManifestBundle> Graph() {
  return {
      {"a", "aa01", {"b", "c"}},  // diamond: a -> b -> d, a -> c -> d
      {"b", "bb02", {"d"}},      {"c", "cc03", {"d", "e"}},     {"d", "dd04", {}},
      {"e", "ee05", {}},         {"x", "ff06", {"y"}},           // cycle: x -> y -> z -> x
      {"y", "ff07", {"z"}},      {"z", "ff08", {"x", "ghost"}},  // "ghost" is not in the manifest
  };
}

TEST(ManifestTest, DependenciesDirectAndTransitive) {
  const AssetBundleManifest manifest(Graph());
  struct Case {
    const char* bundle;
    Names direct, all;
  };
  const Case cases[] = {
      {"a", {"b", "c"}, {"b", "c", "d", "e"}},  // breadth first, each once
      {"c", {"d", "e"}, {"d", "e"}},
      {"d", {}, {}},
      {"x", {"y"}, {"y", "z", "ghost"}},  // the cycle does not lead back to x
      {"z", {"x", "ghost"}, {"x", "ghost", "y"}},
      {"nobody", {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bundle);
    EXPECT_EQ(manifest.GetDirectDependencies(c.bundle), c.direct);
    EXPECT_EQ(manifest.GetAllDependencies(c.bundle), c.all);
  }
  EXPECT_EQ(manifest.GetAssetBundleHash("c"), "cc03");
  EXPECT_EQ(manifest.GetAssetBundleHash("nobody"), "");
  EXPECT_EQ(manifest.GetAllAssetBundles(), (Names{"a", "b", "c", "d", "e", "x", "y", "z"}));
}

TEST(ManifestTest, TheManifestBundleHoldsTheManifestAsset) {
  const std::string json = AssetBundleManifest::ToJson(Graph());
  std::string error;
  auto bundle = AssetBundle::LoadFromMemory(
      MakeBundle("Android", {{"AssetBundleManifest", AssetType::AssetBundleManifest, Bytes(json)}}), &error);
  ASSERT_NE(bundle, nullptr) << error;
  auto manifest = bundle->LoadAsset<AssetBundleManifest>(AssetBundleManifest::kAssetName);
  ASSERT_NE(manifest, nullptr);
  EXPECT_EQ(manifest->GetAllDependencies("a"), (Names{"b", "c", "d", "e"}));
  EXPECT_EQ(manifest->GetAssetBundleHash("z"), "ff08");
  EXPECT_EQ(bundle->LoadAsset("AssetBundleManifest"), manifest);  // any type finds it too
  bundle->Unload(true);
}

}  // namespace
}  // namespace quarle::engine::testing
