#pragma once
// `quarle pack`: builds the bundles of a source folder, the manifest bundle and the resource
// list "ABFiles.txt" into an output folder (the platform folder a game ships in
// StreamingAssets/, or the one a resource host serves). The same input always gives the same
// bytes, so a digest in the list changes only when content changes.
//
// The source folder holds "bundles.json":
//   {
//     "platform": "Android",                       optional; names the manifest bundle
//     "bundles": [
//       {"path": "UI/UIRoot",                      the path the game loads the bundle by
//        "assets": [{"file": "UI/UIRoot.json", "type": "GameObject", "name": "UIRoot"}]},
//       {"path": "UIAtlas/common.spriteatlas",
//        "assets": [{"file": "UIAtlas/common.png"},
//                   {"name": "btn_ok", "type": "Sprite", "data": {"texture": "common", "rect": [0, 0, 64,
//                   32]}},
//                   {"name": "common", "type": "SpriteAtlas", "data": {"sprites": ["btn_ok"]}}]},
//       {"path": "UI/Main/MainUI",
//        "assets": [{"file": "UI/Main/MainUI.json", "type": "GameObject"}],
//        "dependencies": ["UIAtlas/common.spriteatlas"]}
//     ]
//   }
// Bundle file names follow the game's naming: the path lower-cased, ".template" added for a
// bundle holding object templates, then ".brund3d" ("UI/UIRoot" -> ui/uiroot.template.brund3d,
// "Data/HotFix/HotFix_Quarle.bytes" -> data/hotfix/hotfix_quarle.bytes.brund3d).
// An asset is a file of the source folder ("file", a relative path) or inline JSON ("data").
// `"built": true` marks a file that the build makes (the compiled hot-fix assembly): the file in
// the source folder is a placeholder, and packing without a --file for it fails.
// Its name defaults to the file name without its last extension; its type defaults from the
// extension (.png Texture2D, .wav AudioClip, .ttf/.otf Font, .bytes/.txt/.dll/.pdb/.mdb
// TextAsset) and must be given for JSON. Types: TextAsset, GameObject (an object document),
// Texture2D (PNG), Sprite, SpriteAtlas, Material, Shader, AudioClip (WAV), Font; the entry
// formats are those of engine/bundle/asset_payload.h. Every asset is decoded while packing, so
// a broken image or document fails the pack, not the game; so does an object document the
// player could not build (tools/pack_checks.h). Dependencies name other bundles
// by path or by file name; they go to the manifest as given.
//
// Output: every bundle at its file name, the manifest bundle named after the platform (asset
// "AssetBundleManifest": each bundle's MD5 and direct dependencies) and ABFiles.txt listing
// all of them with MD5 and size (see tools/resource_list_writer.h). The pack is built in a
// folder beside the output and moved in only when it all succeeded, so a failed pack leaves
// the output as it was. Bundles that the output's earlier ABFiles.txt listed and this pack
// does not make are removed; other files in the output folder are left alone. With a signing
// key, ABFiles.txt.sig holds the list's Ed25519 signature (64 raw bytes).

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/pack_source.h"
#include "tools/resource_list_writer.h"

namespace quarle::tools {

struct PackOptions {
  std::filesystem::path source;
  std::filesystem::path out;
  std::string platform;  // empty: bundles.json's "platform", else "Android"
  ResourceListForm form = ResourceListForm::Package;
  int resVersion = 1;
  std::string versionData;
  // Asset files taken from elsewhere: the key is the "file" of bundles.json, the value the
  // file to read instead (a build output such as the compiled hot-fix assembly).
  std::map<std::string, std::filesystem::path> files;
  // The publisher's Ed25519 private key (PEM): ABFiles.txt.sig, a signature over the list's
  // exact bytes, is written beside the list. Empty: no signature (an old one is removed).
  std::filesystem::path signingKey;
};

struct PackResult {
  std::vector<ResourceFile> files;  // every bundle and the manifest bundle, as listed
  std::map<std::string, std::vector<std::string>> dependencies;  // each bundle's direct ones, by file name
};

// Throws PackError with the reason (a bad description, a missing or undecodable asset file,
// an output that cannot be written). `progress` receives (done, total, file name) after each
// bundle.
PackResult Pack(const PackOptions& options,
                const std::function<void(int, int, const std::string&)>& progress = {});

// The subcommand: `argv` holds the options after "pack" (argv[0] is the first option).
// Returns 0 on success, 1 when packing fails, 2 for a usage error.
int PackMain(int argc, char** argv);

}  // namespace quarle::tools
