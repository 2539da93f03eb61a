#pragma once
// The start-up component: the one component of the first scene and the place where the
// player first enters the framework. Its creation step fixes the build flags, selects the
// channel, writes the start-up line and resets the caches after an application upgrade.

#include "engine/core/component.h"

namespace quarle {

class Main : public engine::ComponentOf<Main> {
 public:
  // Editor values; a player build overrides the ones that matter.
  bool ReleaseTest = false;
  bool LoadAssetFromAssetBundle = false;
  bool EditorVerCheck = false;
  bool LoaddelayTest = false;
  bool ILRNotABTest = false;
  int TestCutoutsHeight = 0;
  bool TestOnekeyLogin = false;

  static inline Main* I = nullptr;
  // False until the hot-fix entry point has been called; gates the per-frame forwarding.
  bool isStart = false;

  // The creation step.
  void Awake() override;
  void OnDestroy() override;
  void ReadFields(const nlohmann::json& fields, engine::DocumentReader& reader) override;

  // The upgrade reset: when the installed application is newer than the version in "v",
  // delete the bundle cache and the downloaded platform folder, then write the new version.
  static void UpdatePersistentData();

  // Whether assets load from asset bundles, as the creation step decided.
  static inline bool bundleFlag = true;

  // Registers the component type for scene documents.
  static void Register();
};

}  // namespace quarle
