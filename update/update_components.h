#pragma once
// Registers the component types of the version check's screens ("VersionCheckUI",
// "UILoading", "UserPrivacyUI") so that templates can carry them. Call once at start with
// the engine's and the framework's UI types; calling again is harmless.
//
//   engine::RegisterUiComponents();
//   RegisterFrameworkUiComponents();
//   RegisterUpdateComponents();
//   engine::Resources::Instantiate("VersionCheck/VersionCheckUI");

namespace quarle {

void RegisterUpdateComponents();

}  // namespace quarle
