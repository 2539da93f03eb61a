// Login, store and payment: the calls that start a native flow and the handlers that carry
// its outcome to the hot-fix code.

#include "engine/core/clipboard.h"
#include "engine/log/loggable_text.h"
#include "sdk/hot_fix_callback.h"
#include "sdk/log_redaction.h"
#include "sdk/sdk_manager.h"
#include "shell/clog.h"

namespace quarle {

void SDKManager::GoogleLogin() {
  CLog::Log({"GoogleLogin谷歌登录"});
  CallJavaFunction("GoogleLogin");
}

void SDKManager::GoogelSignout() {
  CLog::Log({"GoogleLogin谷歌登出"});
  CallJavaFunction("GoogleSignOut");
}

void SDKManager::GoogleRevokeAccess() {
  CLog::Log({"GoogleLogin谷歌断开账号"});
  CallJavaFunction("GoogleRevokeAccess");
}

void SDKManager::QueryAllSkuDetails(const std::string& str) {
  CLog::Log({"Google支付查询所有商品信息", str});
  CallJavaFunction("QueryAllSkuDetails", {str});
}

void SDKManager::BuyProduct(const std::string& productID) {
  CLog::Log({"BuyProduct谷歌支付" + productID});
  CLog::Log({"请求购买-----主工程代码  id:" + productID});
  CallJavaFunction("GooglePay", {productID});
  // Remembered only once the store has the request: a failed hand-over leaves the previous
  // product in place.
  m_BuyProductID = productID;
}

void SDKManager::Alipay(const std::string& orderInfo) { CallJavaFunction("AliPay", {orderInfo}); }

void SDKManager::WXpay(const std::string& pageObj) { CallJavaFunction("WechatPay", {pageObj}); }

std::optional<std::string> SDKManager::GetUniqueIdentificationCode() {
  CLog::Log({"sdk GetUniqueIdentificationCode"});
  return CallJavaFunction<std::optional<std::string>>("GetUniqueIdentificationCode");
}

void SDKManager::RequestGoogleChanel() {
  CLog::Log({"请求渠道消息RequestGoogleChanel"});
  CallJavaFunction("RequestGoogleChanel");
}

std::optional<std::string> SDKManager::GetTestChannel() {
  return CallJavaFunction<std::optional<std::string>>("GetChannel");
}

void SDKManager::CopyStr(const std::string& str) { engine::Clipboard::SetText(str); }

void SDKManager::login_success(const std::string& msg) { HotFixCallback::Call("login_success", {msg}); }
void SDKManager::login_failure(const std::string& msg) { HotFixCallback::Call("login_failure", {msg}); }
void SDKManager::login_SignOut(const std::string& msg) { HotFixCallback::Call("login_SignOut", {msg}); }

void SDKManager::OnQuerySkuDetails(const std::string& str) {
  CLog::Log({"Google支付查询所有商品信息返回", engine::LoggableText(str)});
  HotFixCallback::Call("getGoodsList_success", {str});
}

void SDKManager::OnQuerySkuDetailsFail(const std::string& str) {
  CLog::Log({"Google支付查询所有商品信息返回失败", engine::LoggableText(str)});
  HotFixCallback::Call("getGoodsList_failure", {str});
}

// The receipt redeems the purchase on the game's server: the log keeps its order id and
// product, never its token.
void SDKManager::OnBuySuccess(const std::string& msg) {
  CLog::Log({"购买成功-----主工程代码  id:" + engine::LoggableText(LoggableReceipt(msg))});
  HotFixCallback::Call("pay_success", {msg});
}

// The store reports a failure by its type; the game wants to know which product failed,
// which only the last request tells.
void SDKManager::OnBuyFail(const std::string& failType) {
  CLog::Log({"购买失败-----主工程代码  id:" + m_BuyProductID});
  CLog::Log({"购买失败-----主工程代码  失败类型:" + engine::LoggableText(failType)});
  HotFixCallback::Call("pay_failure", {m_BuyProductID});
}

void SDKManager::OnBuyCancel(const std::string& str) {
  CLog::Log({"购买取消-----主工程代码  id:" + m_BuyProductID + "   " + engine::LoggableText(str)});
  HotFixCallback::Call("pay_cancel", {str});
}

void SDKManager::SetGoogleChanel(const std::string& message) {
  CLog::Log({"SetGoogleChanel:" + engine::LoggableText(message)});
  HotFixCallback::Call("SetGoogleChanel", {message});
}

void SDKManager::AlipaySuccess(const std::string& msg) {
  CLog::Log({"支付宝支付成功-----主工程代码:" + engine::LoggableText(msg)});
  HotFixCallback::Call("AlipaySuccess", {msg});
}

void SDKManager::AlipayFail(const std::string& msg) {
  CLog::Log({"支付宝支付失败-----主工程代码:" + engine::LoggableText(msg)});
  HotFixCallback::Call("AlipayFail", {msg});
}

void SDKManager::accountBind_success(const std::string& msg) {
  HotFixCallback::Call("accountBind_success", {msg});
}
void SDKManager::accountBind_failure(const std::string& msg) {
  HotFixCallback::Call("accountBind_failure", {msg});
}
void SDKManager::accountSwitch_success(const std::string& msg) {
  HotFixCallback::Call("accountSwitch_success", {msg});
}
void SDKManager::accountSwitch_failure(const std::string& msg) {
  HotFixCallback::Call("accountSwitch_failure", {msg});
}
void SDKManager::getBindInfo_success(const std::string& msg) {
  HotFixCallback::Call("getBindInfo_success", {msg});
}
void SDKManager::getBindInfo_failure(const std::string& msg) {
  HotFixCallback::Call("getBindInfo_failure", {msg});
}
void SDKManager::getGoodsList_success(const std::string& msg) {
  HotFixCallback::Call("getGoodsList_success", {msg});
}
void SDKManager::getGoodsList_failure(const std::string& msg) {
  HotFixCallback::Call("getGoodsList_failure", {msg});
}

// The maker's SDK reports its login and payment to "SDKMgr" under these names.
void SDKManager::LoginCallback(const std::string& data) { HotFixCallback::Call("OrvLoginHandler", {data}); }
void SDKManager::PaymentCallback(const std::string& data) {
  HotFixCallback::Call("OrvPaymentHandler", {data});
}

}  // namespace quarle
