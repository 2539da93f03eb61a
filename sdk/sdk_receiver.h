#pragma once
// A persistent scene object that an outside SDK reports to by name, the way the SDKs' engine
// plugins report with UnitySendMessage(object, handler, text): the CSJ ad listener, TapTap's
// login and moments, Adjust's log lines. Each SDK bridge declares its own handlers; the
// object survives scene loads, like "SDKMgr". Main thread.
//   SdkReceiver::Ensure("CSJAdListener", [](SdkReceiver& r) {
//     r.On("OnAdClose", [](const std::string&) { CSJSdkMgr::Instance().OnAdClose(); });
//   });

#include <functional>
#include <string>

#include "engine/android/message_handlers.h"
#include "engine/core/component.h"

namespace quarle {

class SdkReceiver final : public engine::Component {
 public:
  using Declare = std::function<void(SdkReceiver& receiver)>;

  // The receiver on the live object `objectName`; when there is none, a new persistent object
  // of that name with a receiver whose handlers `declare` adds.
  static SdkReceiver& Ensure(const std::string& objectName, const Declare& declare);

  // Runs `action` with the text of every message to `handler`.
  void On(std::string handler, engine::MessageHandlers::Handler action);
};

}  // namespace quarle
