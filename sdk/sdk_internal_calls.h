#pragma once
// The native side of the managed SDKManager (Quarle.Framework.dll): binds the internal calls
// of Quarle.Native.SdkNative to the C++ bridge. Bindings made before the runtime starts are
// kept until it does, so this may run any time before the hot-fix code first calls
// SDKManager; SDKManager::Initilize runs it, and calling it again changes nothing.

namespace quarle {

void RegisterSDKManagerInternalCalls();
// The same for the SDK services (Quarle.Native.SdkServiceNative): the clipboard, analytics,
// attribution, CSJ ads, TapTap and the maker's SDK. RegisterSDKManagerInternalCalls runs it.
void RegisterSdkServiceInternalCalls();

}  // namespace quarle
