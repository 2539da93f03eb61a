#pragma once
// The internal calls behind Quarle.Framework.dll, one registration per group of members. The
// runtime keeps registrations made before it starts, so each may run at any time before the
// hot-fix code first calls the members; ILRHelper::InitInterpreter runs them all once.

namespace quarle {

void RegisterTaskNatives();
void RegisterShellNatives();
void RegisterSceneNatives();
void RegisterManagerNatives();
void RegisterBindingNatives();
void RegisterEventNatives();
void RegisterTweenNatives();
void RegisterGraphicNatives();
void RegisterUtilityNatives();
void RegisterEngineUiNatives();
void RegisterResumerNatives();
void RegisterCameraNatives();
void RegisterAssetNatives();
void RegisterUiEffectNatives();
void RegisterUiPathNatives();
void RegisterUiElementNatives();
void RegisterRendererNatives();
void RegisterChannelNatives();
void RegisterFileNatives();
void RegisterUpdateNatives();
void RegisterMaskNatives();

}  // namespace quarle
