// The CSJ ad SDK's listener: its reports to "CSJAdListener", each read into the listener
// operation of the same name. Events with values carry them as one JSON object; a report that
// cannot be read is dropped with the reason in the error log.

#include <functional>

#include "engine/log/engine_log.h"
#include "sdk/log_redaction.h"
#include "sdk/csj_sdk_mgr.h"
#include "sdk/sdk_args.h"
#include "sdk/sdk_receiver.h"

namespace quarle {
namespace {

using Event = std::function<void(CSJSdkMgr&)>;

// Pairs a report's name with the function that reads its text. A plain function pointer is enough
// because the readers capture nothing, which also lets the table be constexpr.
struct Route {
  const char* handler;
  // Reads the report's text into the event; throws for a text that does not fit.
  Event (*read)(const std::string& text);
};

constexpr Route kRoutes[] = {
    {"OnError", [](const std::string&) -> Event { return &CSJSdkMgr::OnError; }},
    {"OnRewardVideoCached", [](const std::string&) -> Event { return &CSJSdkMgr::OnRewardVideoCached; }},
    {"OnRewardVideoAdLoad", [](const std::string&) -> Event { return &CSJSdkMgr::OnRewardVideoAdLoad; }},
    {"OnRewardAdLoading", [](const std::string&) -> Event { return &CSJSdkMgr::OnRewardAdLoading; }},
    {"OnViewRenderFail",
     [](const std::string& text) -> Event {
       const SdkArgs a = SdkArgs::Parse(text);
       // The values are taken out while the event is being built, so a missing or wrong one fails
       // in `read`, and the event owns copies that do not depend on the text.
       return [code = a.Int("code"), message = a.Text("message")](CSJSdkMgr& m) {
         m.OnViewRenderFail(code, message);
       };
     }},
    {"OnRewardVerifyFail", [](const std::string&) -> Event { return &CSJSdkMgr::OnRewardVerifyFail; }},
    {"OnAdShow",
     [](const std::string& text) -> Event {
       const SdkArgs a = SdkArgs::Parse(text);
       return [ecpm = a.Text("ecpm"), rit = a.Text("ritID"), adn = a.Text("adnType")](CSJSdkMgr& m) {
         m.OnAdShow(ecpm, rit, adn);
       };
     }},
    {"OnAdVideoBarClick", [](const std::string&) -> Event { return &CSJSdkMgr::OnAdVideoBarClick; }},
    {"OnAdClose", [](const std::string&) -> Event { return &CSJSdkMgr::OnAdClose; }},
    {"OnVideoSkip", [](const std::string&) -> Event { return &CSJSdkMgr::OnVideoSkip; }},
    {"OnVideoComplete", [](const std::string&) -> Event { return &CSJSdkMgr::OnVideoComplete; }},
    {"OnVideoError",
     [](const std::string& text) -> Event {
       const SdkArgs a = SdkArgs::Parse(text);
       // The keys differ from report to report: errCode and errMsg here, code and message for
       // OnViewRenderFail, errcode and errorMsg for OnAdShowFailed. They must be spelled as the
       // sender writes them.
       return [code = a.Int("errCode"), message = a.Text("errMsg")](CSJSdkMgr& m) {
         m.OnVideoError(code, message);
       };
     }},
    {"OnRewardVerify",
     [](const std::string& text) -> Event {
       // The whole text is the flag here, not a JSON object.
       return [verified = SdkArgs::ParseFlag(text)](CSJSdkMgr& m) { m.OnRewardVerify(verified); };
     }},
    {"OnWaterfallRitFillFail",
     [](const std::string& text) -> Event {
       // Passed on unparsed, so no text is refused.
       return [text](CSJSdkMgr& m) { m.OnWaterfallRitFillFail(text); };
     }},
    {"OnAdShowFailed",
     [](const std::string& text) -> Event {
       const SdkArgs a = SdkArgs::Parse(text);
       return [code = a.Int("errcode"), message = a.Text("errorMsg")](CSJSdkMgr& m) {
         m.OnAdShowFailed(code, message);
       };
     }},
};

void Deliver(const Route& route, const std::string& text) {
  Event event;
  try {
    event = route.read(text);
  } catch (const std::exception& e) {
    engine::EngineLog::Error(std::string(CSJSdkMgr::kListenerObject) + "." + route.handler + ": " + LoggableError(e));
    return;
  }
  event(CSJSdkMgr::Instance());
}

}  // namespace

void CSJSdkMgr::EnsureListener() {
  SdkReceiver::Ensure(kListenerObject, [](SdkReceiver& receiver) {
    // The handlers keep a reference to their route. That holds because kRoutes has static storage
    // and outlives the receiver's handlers; a local table would not.
    for (const Route& route : kRoutes)
      receiver.On(route.handler, [&route](const std::string& text) { Deliver(route, text); });
  });
}

}  // namespace quarle
