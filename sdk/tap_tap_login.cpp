// The TapTap login flow: log in, then fetch the player's profile, each a request to the SDK
// whose report arrives as a message to "TapTapSdk" and wakes the waiting flow. Reports:
//   OnLoginSuccess   the access token (JSON); it stays in the SDK's report, never logged
//   OnLoginError     a TapTap error, {"code":80002,"message":"..."}
//   OnLoginException an error of another kind (the network, the SDK itself), as text
//   OnProfile        the profile (JSON), OnProfileError the reason it could not be fetched
// Reports go to the waits in the order the requests were made.

#include <deque>

#include "engine/android/android_java_class.h"
#include "engine/log/engine_log.h"
#include "engine/log/loggable_text.h"
#include "engine/text/composite_format.h"
#include "sdk/hot_fix_callback.h"
#include "sdk/log_redaction.h"
#include "sdk/sdk_args.h"
#include "sdk/sdk_receiver.h"
#include "sdk/tap_tap_sdk_mgr.h"
#include "tasks/resumer.h"

namespace quarle {
namespace {

struct Report {
  enum class Kind { Success, TapError, OtherError };
  Kind kind = Kind::OtherError;
  std::int32_t code = 0;  // TapError
  std::string text;       // the profile, or the error's message
};

using Waits = std::deque<Ref<IResumer<Report>>>;

struct Pending {
  Waits logins;
  Waits profiles;
};

Pending& ThePending() {
  static Pending pending;
  return pending;
}

// Asks the login plugin for `method` and waits for its report.
CTask<Report> Ask(Waits& waits, const char* method) {
  Ref<IResumer<Report>> resumer = RoutineBase::GetResumer<Report>();
  waits.push_back(resumer);
  try {
    engine::AndroidJavaClass(TapTapSdkMgr::kLoginClass).CallStatic(method, TapTapSdkMgr::kReceiverObject);
  } catch (...) {
    waits.pop_back();  // no report will come for a request the SDK refused
    throw;
  }
  Report report = co_await *resumer;
  RoutineBase::ReleaseResumer(std::move(resumer));
  co_return report;
}

void Deliver(Waits& waits, const char* handler, Report report) {
  if (waits.empty()) {
    engine::EngineLog::Warning(std::string(TapTapSdkMgr::kReceiverObject) + "." + handler +
                               ": no request is waiting for it");
    return;
  }
  Ref<IResumer<Report>> resumer = std::move(waits.front());
  waits.pop_front();
  // A wait whose flow was stopped ignores it.
  resumer->Resume(std::move(report));
}

// A TapTap error, or, when its text cannot be read, an error of another kind.
Report LoginError(const std::string& text) {
  try {
    const SdkArgs args = SdkArgs::Parse(text);
    return {Report::Kind::TapError, args.Int("code"), args.Text("message")};
  } catch (const std::exception& e) {
    engine::EngineLog::Error(std::string(TapTapSdkMgr::kReceiverObject) +
                             ".OnLoginError: " + LoggableError(e));
    return {Report::Kind::OtherError, 0, text};
  }
}

void LoginCallBack(bool success, const std::string& text) {
  HotFixCallback::CallWith("TaptapLoginCallBack", {success, text});
}

}  // namespace

void TapTapSdkMgr::DeclareLoginHandlers(SdkReceiver& receiver) {
  Pending& p = ThePending();
  receiver.On("OnLoginSuccess", [&p](const std::string&) {
    Deliver(p.logins, "OnLoginSuccess", {Report::Kind::Success, 0, {}});
  });
  receiver.On("OnLoginError",
              [&p](const std::string& text) { Deliver(p.logins, "OnLoginError", LoginError(text)); });
  receiver.On("OnLoginException", [&p](const std::string& text) {
    Deliver(p.logins, "OnLoginException", {Report::Kind::OtherError, 0, text});
  });
  receiver.On("OnProfile", [&p](const std::string& text) {
    Deliver(p.profiles, "OnProfile", {Report::Kind::Success, 0, text});
  });
  receiver.On("OnProfileError", [&p](const std::string& text) {
    Deliver(p.profiles, "OnProfileError", {Report::Kind::OtherError, 0, text});
  });
}

void TapTapSdkMgr::ClearLoginWaits() {
  ThePending().logins.clear();
  ThePending().profiles.clear();
}

CTask<void> TapTapSdkMgr::LoginFlow() {
  EnsureReceiver();
  Pending& p = ThePending();
  const Report login = co_await Ask(p.logins, "login");
  if (login.kind == Report::Kind::Success) {
    engine::EngineLog::Info("TapTap 登录成功");
  } else if (login.kind == Report::Kind::TapError) {
    engine::EngineLog::Info(engine::Format("encounter exception:{0} message:{1}",
                                           {login.code, engine::LoggableText(login.text)}));
    if (login.code == kLoginCancelled) {
      engine::EngineLog::Info("登录取消");
      LoginCallBack(false, "登录取消");
      co_return;
    }
  }
  // Any other failure leaves the outcome to the profile: a session the SDK still holds
  // answers it.
  const Report profile = co_await Ask(p.profiles, "fetchProfile");
  if (profile.kind != Report::Kind::Success) {
    engine::EngineLog::Error(engine::LoggableText(profile.text));
    co_return;
  }
  engine::EngineLog::Info("登录成功 profile: " + engine::LoggableText(profile.text));
  LoginCallBack(true, profile.text);
}

}  // namespace quarle
