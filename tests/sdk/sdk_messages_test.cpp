#include <gtest/gtest.h>

#include "engine/android/native_message_script.h"
#include "engine/android/native_messages.h"
#include "build_settings.h"
#include "sdk/log_redaction.h"
#include "tests/sdk/sdk_message_cases.h"
#include "tests/sdk/sdk_test_fixture.h"
#include "tests/support/hostile_input.h"

namespace quarle::testing {
namespace {

using engine::LogType;
using engine::NativeMessages;

class MessagesTest : public SdkTest {
 protected:
  // Creates the "SDKMgr" object; without it the messages would have no receiver.
  MessagesTest() { SDKManager::Initilize(); }
  // Sends as native code does and lets the frame pump deliver it.
  void Deliver(const std::string& handler, const std::string& text) {
    // Object and handler are both addressed by name, so a handler nobody declared shows only at
    // run time, as a warning.
    NativeMessages::Send("SDKMgr", handler, text);
    player.Step(0.02f);
  }
};

TEST_F(MessagesTest, JsonMessagesReachTheirHandlerAndItsHotFixCallback) {
  for (const MessageCase& c : JsonCases()) {
    SCOPED_TRACE(c.label);
    calls.clear();
    log.Clear();
    Deliver(c.handler, c.text);
    EXPECT_EQ(calls, c.expected);
    // The line must repeat the message exactly unless the case brings its own logged text, as it
    // has to where the log shows something other than what was sent.
    EXPECT_EQ(log.Count("OnSdkMessage jsonstr: " + (c.logged.empty() ? c.text : c.logged)), 1) << AllLines();
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
  }
}

TEST_F(MessagesTest, EveryDirectHandlerForwardsToItsHotFixCallback) {
  for (const MessageCase& c : DirectCases()) {
    SCOPED_TRACE(c.label);
    calls.clear();
    log.Clear();
    Deliver(c.handler, c.text);
    EXPECT_EQ(calls, c.expected);
    EXPECT_TRUE(log.Lines(LogType::Error).empty());
    EXPECT_TRUE(log.Lines(LogType::Warning).empty()) << "a handler nobody declared is a warning";
  }
}

TEST_F(MessagesTest, ALoginMessageLogsTheFullUserIdBeforeCuttingIt) {
  Deliver("OnSdkMessage", Json("login_success", R"({"userId":"gp:12345:x"})"));
  // Comparing the whole list also fixes the order, the raw message first and the login line
  // second, and rules out further Info lines.
  EXPECT_EQ(log.Lines(LogType::Info),
            (std::vector<std::string>{
                "OnSdkMessage jsonstr: " + Json("login_success", R"({"userId":"gp:12345:x"})"),
                "OnSdkMessage login_success: gp:12345:x"}));
  // Of gp:12345:x only the part between the colons, 12345, reaches the hot-fix code.
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"login_success", {"12345"}}}));
}

// A message that must be refused, with the part of the error that tells the cause. The error
// numbers and positions the JSON library puts around it are not compared.
struct MalformedCase {
  const char* label;
  std::string text;
  const char* parserError;  // a fragment of the error line
};

TEST_F(MessagesTest, MalformedMessagesAreDroppedWithTheParsersError) {
  // The rows go from text that is not JSON to valid JSON of the wrong shape. The key "reciept" is
  // part of the message format as spelt: a purchase message that says "receipt" is dropped.
  const MalformedCase cases[] = {
      {"NotJson", "login_success gp:1", "parse error"},
      {"CutShort", R"({"method_name":"OnAdClose")", "parse error"},
      {"NotAnObject", R"(["OnAdClose"])", "cannot use at() with array"},
      {"NoKind", R"({"method_params":"x"})", "key 'method_name' not found"},
      {"KindNotText", R"({"method_name":7,"method_params":"x"})", "type must be string"},
      {"ReceiptMisspelt", Json("OnBuySuccess", R"({"receipt":"r1"})"), "key 'reciept' not found"},
      {"NoUserId", Json("login_success", R"({})"), "key 'userId' not found"},
      {"NoErrorDescription", Json("OnRewardVideoError", R"("OnRewardAdLoading")"), "cannot use at()"},
      {"NoParams", R"({"method_name":"OnAdShow"})", "key 'method_params' not found"},
      {"BrokenUtf8", "{\"method_name\":\"OnAdShow\",\"method_params\":\"\xff\"}", "parse error"},
      // Refused while parsed: writing its params back as text would recurse 200,000 levels.
      {"NestedTooDeep", Json("OnAdShow", NestedArrays(200000)), "nested deeper than 64 levels"},
      {"NestedOnePastTheBound", Json("OnAdShow", NestedArrays(64)), "nested deeper than 64 levels"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.label);
    calls.clear();
    log.Clear();
    Deliver("OnSdkMessage", c.text);
    EXPECT_TRUE(calls.empty());
    // A refused message still leaves its own line once, so what arrived can be read beside the
    // error.
    EXPECT_EQ(log.Count("OnSdkMessage jsonstr: "), 1);
    // An assertion and not an expectation, because the next check reads element 0 and an empty
    // list has none.
    ASSERT_EQ(log.Lines(LogType::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogType::Error)[0].find(c.parserError), std::string::npos)
        << log.Lines(LogType::Error)[0];
  }
  // The bridge keeps working after them, and params at the bound still pass as their text.
  calls.clear();
  Deliver("OnSdkMessage", Json("OnAdClose", R"("")"));
  // The message object is itself one level: 63 arrays inside it make 64, which is still accepted,
  // while the 64 arrays of the last row above make 65 and are refused.
  Deliver("OnSdkMessage", Json("OnAdShow", NestedArrays(63)));
  // OnAdClose comes through with its kind alone, while OnAdShow carries its params along as JSON
  // text.
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"AdPlayCallBack", {"OnAdClose"}},
                                            {"AdPlayCallBack", {"OnAdShow", NestedArrays(63)}}}));
}

TEST_F(MessagesTest, ASecretNestedDeepIsMaskedAloneAsLongAsTheMessageIsReadable) {
  // Puts 30 arrays around the inner object. With the message object and the inner one that makes
  // 32 levels, well inside the bound of 64, so the message is parsed and can be masked key by key.
  const auto nested = [](const std::string& inner) {
    return std::string(30, '[') + inner + std::string(30, ']');
  };
  // A kind nobody handles: only the message's own line is logged.
  Deliver("OnSdkMessage", Json("NoSuchKind", nested(R"({"token":"tok-deep","n":1})")));
  // Only the value of token becomes ***. The brackets and n stay, so masking goes down to the key
  // and does not blank the params as a whole.
  EXPECT_EQ(log.Count("OnSdkMessage jsonstr: " + Json("NoSuchKind", nested(R"({"token":"***","n":1})"))), 1)
      << AllLines();
  EXPECT_EQ(log.Count("tok-deep"), 0);
}

TEST_F(MessagesTest, SecretsAreMaskedWhateverTheirSpellingQuotingOrNestingReadableOrNot) {
  // On a production channel, as the store plug-ins send them. "SECRET" marks every value that
  // must not reach the log; `logged` is the exact message line where it is fixed.
  AppSetting::channel = std::make_shared<GameChannel>(GameChannel::Taptap());
  struct Case {
    const char* label;
    std::string text;
    std::string logged;  // empty: only checked for "SECRET"
  };
  const Case cases[] = {
      {"SplicedReceiptNotJson",
       R"({"method_name":"OnBuySuccess","method_params":{"reciept":"{"orderId":"GPA.1","purchaseToken":"SECRET-a"}"}})",
       ""},
      {"SplicedReceiptCutShort", R"({"method_name":"OnBuySuccess","method_params":{"reciept":"{"purchaseToken":"SECRET-b)",
       ""},
      {"DoubleEncodedPayload", R"({"method_name":"OnBuySuccess","method_params":{"reciept":{"Payload":"{\"purchaseToken\":\"SECRET-c\",\"n\":1}"}}})",
       R"({"method_name":"OnBuySuccess","method_params":{"reciept":***}})"},
      {"DoubleEncodedAtAKindNobodyHandles", R"({"method_name":"X","method_params":{"Payload":"{\"purchaseToken\":\"SECRET-d\",\"n\":1}"}})",
       R"({"method_name":"X","method_params":{"Payload":"{\"purchaseToken\":\"***\",\"n\":1}"}})"},
      {"TripleEncoded", R"({"method_name":"X","method_params":"{\"Payload\":\"{\\\"purchaseToken\\\":\\\"SECRET-e\\\"}\"}"})",
       R"({"method_name":"X","method_params":"{\"Payload\":\"{\\\"purchaseToken\\\":\\\"***\\\"}\"}"})"},
      {"UnicodeEscapedQuotes", R"({"method_name":"X","method_params":"{\u0022purchaseToken\u0022:\u0022SECRET-f\u0022}"})",
       R"({"method_name":"X","method_params":"{\u0022purchaseToken\u0022:\u0022***\u0022}"})"},
      {"OtherSpellings",
       R"({"method_name":"X","method_params":{"PurchaseToken":"SECRET-g","purchase_token":"SECRET-h","developerPayload":"SECRET-i","TransactionID":"SECRET-j","orderId":"GPA.2"}})",
       R"({"method_name":"X","method_params":{"PurchaseToken":"***","purchase_token":"***","developerPayload":"***","TransactionID":"***","orderId":"GPA.2"}})"},
      {"NumberAndNestedValues", R"({"method_name":"X","method_params":{"transactionId":12345678,"signature":{"v":"SECRET-k"},"n":1}})",
       R"({"method_name":"X","method_params":{"transactionId":***,"signature":***,"n":1}})"},
      {"EscapedBackslashBeforeTheClosingQuote", R"({"method_name":"X","method_params":{"token":"SECRET-l\\","n":1}})",
       R"({"method_name":"X","method_params":{"token":"***","n":1}})"},
      {"ParserWouldQuoteIt", R"({"method_name":"OnBuySuccess","method_params":{"reciept":"SECRET-m" "x"}})", ""},
      {"BrokenBeforeTheSecret", R"({"method_name" "OnBuySuccess","purchaseToken":"SECRET-n"})", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    calls.clear();
    log.Clear();
    Deliver("OnSdkMessage", c.text);
    EXPECT_EQ(log.Count("SECRET"), 0) << AllLines();
    EXPECT_EQ(log.Count("last read"), 0) << "the parser's excerpt is not logged\n" << AllLines();
    if (!c.logged.empty()) {
      EXPECT_EQ(log.Count("OnSdkMessage jsonstr: " + c.logged), 1) << AllLines();
    }
  }
  // The receipt still reaches the hot-fix code whole.
  calls.clear();
  Deliver("OnSdkMessage", R"({"method_name":"OnBuySuccess","method_params":{"reciept":"SECRET-o"}})");
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"pay_success", {"SECRET-o"}}}));
}

TEST_F(MessagesTest, ANativeTextCannotForgeOrBreakALogLineAndReachesTheHotFixCodeWhole) {
  const std::string forged = "ok\n[Error] forged line";
  const std::string cut = std::string("before\0after", 12);
  const std::string broken = "bad \xff\xfe utf8 \xc3\x28 \xed\xa0\x80 \xc2\x9b[31m";
  struct Case {
    const char* handler;
    std::string text;
    std::string logged;  // a fragment of the one line the text is logged in
    HotFixCall call;
  };
  const Case cases[] = {
      {"SDKToBrundLog", forged, R"(ok\n[Error] forged line)", {}},
      {"OnAdShow", forged, R"(谷歌广告 rewardVideoAd show)" "ok\\n[Error] forged line", {"AdPlayCallBack", {"OnAdShow", forged}}},
      {"SetGoogleChanel", cut, R"(SetGoogleChanel:before\x00after)", {"SetGoogleChanel", {cut}}},
      {"AlipayFail", broken, R"(bad \xFF\xFE utf8 \xC3( \xED\xA0\x80 \u009B[31m)", {"AlipayFail", {broken}}},
      {"OnSdkMessage", R"({"method_name":"OnAdShow","method_params":")" + forged + "\"}",
       R"(OnSdkMessage jsonstr: {"method_name":"OnAdShow","method_params":"ok\n[Error] forged line"})", {}},
      {"NoSuch\nHandler", "x", R"(SendMessage NoSuch\nHandler has no receiver!)", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.handler);
    calls.clear();
    log.Clear();
    Deliver(c.handler, c.text);
    for (const engine::LogEntry& entry : log.Entries()) {
      EXPECT_EQ(entry.text.find_first_of(std::string("\n\r\0", 3)), std::string::npos) << entry.text;
      EXPECT_EQ(entry.text.find("\xff"), std::string::npos) << entry.text;
    }
    EXPECT_EQ(log.Count(c.logged), 1) << AllLines();
    if (!c.call.name.empty()) {
      EXPECT_EQ(calls, std::vector<HotFixCall>{c.call});
    }
  }
}

TEST(LoggableJavaCallTest, CredentialsAndSecretMembersAreMaskedAndOutsideTextEscaped) {
  using engine::JavaArgs;
  using engine::JavaCall;
  struct Case {
    JavaCall call;
    std::string logged;
  };
  const Case cases[] = {
      {{"com.adjust.sdk.AdjustConfig", "<init>", false, JavaArgs{build::ADJUST_APP_TOKEN, "production"}},
       R"(new com.adjust.sdk.AdjustConfig("***", "production"))"},
      {{"com.tds.common.entities.TapConfig$Builder", "withClientToken", false, JavaArgs{build::TAPTAP_CLIENT_TOKEN}},
       R"(com.tds.common.entities.TapConfig$Builder.withClientToken("***"))"},
      {{"com.orvane.sdk.HostAdapter", "payment", true, JavaArgs{R"({"orderId":"o1","purchaseToken":"tok-9"})"}},
       R"(com.orvane.sdk.HostAdapter.payment("{\"orderId\":\"o1\",\"purchaseToken\":\"***\"}"))"},
      {{"com.orvane.sdk.HostAdapter", "login", true, JavaArgs{"a\nb"}}, R"(com.orvane.sdk.HostAdapter.login("a\nb"))"},
      {{"example.MainActivity", "GooglePay", false, JavaArgs{"gp.coins_100"}},
       R"(example.MainActivity.GooglePay("gp.coins_100"))"},
  };
  for (const Case& c : cases) {
    const std::string logged = LoggableJavaCall(c.call);
    EXPECT_EQ(logged, c.logged);
    EXPECT_EQ(logged.find('\n'), std::string::npos);
  }
}

TEST_F(MessagesTest, APurchaseFailureOrCancelReportsTheLastRequestedProduct) {
  // Leaves p1 as the product in progress; the failure message below does not name one.
  SDKManager::BuyProduct("p1");
  // BuyProduct writes lines of its own that also contain p1, and they would blur the counts below.
  log.Clear();
  Deliver("OnBuyFail", "3");
  Deliver("OnBuyCancel", "x");
  // The two differ: a failure reports the remembered product and drops its code 3, while a cancel
  // passes on its own text x and names the product only in the log.
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"pay_failure", {"p1"}}, {"pay_cancel", {"x"}}}));
  // The fragment begins with "]: ", the end of the logger's time stamp, which ties the match to
  // the start of the logged text.
  EXPECT_EQ(Count(LogType::Info, "]: 购买失败-----主工程代码  id:p1"), 1);
  EXPECT_EQ(Count(LogType::Info, "]: 购买失败-----主工程代码  失败类型:3"), 1);
  EXPECT_EQ(Count(LogType::Info, "]: 购买取消-----主工程代码  id:p1   x"), 1);
}

TEST_F(MessagesTest, HandlersLogWhatTheyReceive) {
  // Every handler gets the text "[s]", so the table shows where each one puts it. OnBuySuccess is
  // the exception: "[s]" is no readable JSON, so the log shows *** in its place.
  const std::pair<const char*, const char*> handlers[] = {
      {"OnQuerySkuDetails", "]: Google支付查询所有商品信息返回, [s]"},
      {"OnQuerySkuDetailsFail", "]: Google支付查询所有商品信息返回失败, [s]"},
      {"OnBuySuccess", "]: 购买成功-----主工程代码  id:***"},
      {"SetGoogleChanel", "]: SetGoogleChanel:[s]"},
      {"AlipaySuccess", "]: 支付宝支付成功-----主工程代码:[s]"},
      {"AlipayFail", "]: 支付宝支付失败-----主工程代码:[s]"},
      {"OnRewardVideoAdLoad", "]: 谷歌广告 OnRewardVideoAdLoad[s]"},
      {"OnRewardVideoError", "]: 谷歌广告 OnRewardVideoError[s]"},
      {"SDKToBrundLog", "]: [s]"},
  };
  for (const auto& [handler, line] : handlers) {
    SCOPED_TRACE(handler);
    log.Clear();
    Deliver(handler, "[s]");
    EXPECT_EQ(Count(LogType::Info, line), 1);
  }
  // The ad reports go to the engine's log as they are, without the logger's time stamp.
  const std::pair<const char*, const char*> adReports[] = {
      {"OnAdShow", "谷歌广告 rewardVideoAd show[s]"},
      {"OnAdShowFailed", "谷歌广告 rewardVideoAd...OnAdShowFailed Errcode:[s]"},
      {"OnAdClose", "谷歌广告 rewardVideoAd close"},
      {"OnRewardVerify", "谷歌广告 rewardVideoAd verify:[s]"},
      {"OnAdVideoBarClick", "谷歌广告 rewardVideoAd bar click"},
      {"OnVideoSkip", "谷歌广告 rewardVideoAd skip"},
      {"OnVideoComplete", "谷歌广告 rewardVideoAd complete"},
  };
  for (const auto& [handler, line] : adReports) {
    SCOPED_TRACE(handler);
    log.Clear();
    Deliver(handler, "[s]");
    // Compared with the entire Info output, so a time stamp or a second line would fail. The lines
    // that end without [s] belong to handlers that do not log the text.
    EXPECT_EQ(log.Lines(LogType::Info), std::vector<std::string>{line});
  }
}

TEST_F(MessagesTest, AReceiptReachesTheHotFixCodeWholeAndTheLogWithoutItsSecrets) {
  const std::string receipt =
      R"({"orderId":"GPA.3301-1","productId":"gems_60","purchaseToken":"tok-1","signature":"sig-1"})";
  // The receipt is JSON text carried as a string inside JSON. The dump escapes its quotes, and the
  // handler has to give back the text unchanged.
  nlohmann::json params{{"reciept", receipt}};
  Deliver("OnSdkMessage", Json("OnBuySuccess", params.dump()));
  Deliver("OnBuySuccess", receipt);
  Deliver("OnBuySuccess", "opaque-receipt-tok-2");
  // The callbacks get token and signature unmasked, and the JSON route and the direct route
  // deliver the same text.
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"pay_success", {receipt}},
                                            {"pay_success", {receipt}},
                                            {"pay_success", {"opaque-receipt-tok-2"}}}));
  // In the line of the raw message the receipt is one string under "reciept", so it is masked as a
  // whole and not field by field.
  EXPECT_EQ(
      log.Count(R"(OnSdkMessage jsonstr: {"method_name":"OnBuySuccess","method_params":{"reciept":"***"}})"),
      1);
  // Counted twice, once for the JSON route and once for the direct one. The order and product ids
  // stay readable; only token and signature are replaced.
  EXPECT_EQ(
      log.Count(
          R"(]: 购买成功-----主工程代码  id:{"orderId":"GPA.3301-1","productId":"gems_60","purchaseToken":"***","signature":"***"})"),
      2);
  // A receipt that is not JSON has no keys to choose from, so its whole text is masked.
  EXPECT_EQ(log.Count("]: 购买成功-----主工程代码  id:***"), 1);
  // The fragment covers both tok-1 and tok-2, in whichever line they might appear.
  EXPECT_EQ(log.Count("tok-"), 0) << AllLines();
  EXPECT_EQ(log.Count("sig-1"), 0);
}

TEST_F(MessagesTest, TheLoggerSwitchSilencesTheLoggerLinesButNotTheCallbacks) {
  CLog::isShowLog = false;
  // This handler is judged by its missing line and the next one by its callback, which must arrive
  // although the logger is off.
  Deliver("SDKToBrundLog", "quiet");
  Deliver("OnBuySuccess", "r1");
  EXPECT_EQ(log.Count("quiet"), 0);
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"pay_success", {"r1"}}}));
}

TEST_F(MessagesTest, PublisherResultsGoToTheBrellingCallbacks) {
  // These are plain static calls and not messages, so the callbacks run without a frame step.
  SDKManager::BrellintLoginCallback(R"({"token":"t"})");
  SDKManager::BrellintPaymentCallback("paid");
  EXPECT_EQ(calls, (std::vector<HotFixCall>{{"BrellingLoginCallback", {R"({"token":"t"})"}},
                                            {"BrellingPayCallback", {"paid"}}}));
}

TEST_F(MessagesTest, WithoutAHotFixHostResultsAreDroppedQuietly) {
  // Three routes lead to the host: a JSON message, a direct handler and a static callback. Each
  // has to accept that there is none.
  testing_seams::ReplaceHotFixHost(nullptr);
  Deliver("OnSdkMessage", Json("OnBuySuccess", R"({"reciept":"r1"})"));
  Deliver("OnVideoComplete", "");
  SDKManager::BrellintPaymentCallback("paid");
  EXPECT_TRUE(log.Lines(LogType::Error).empty());
  EXPECT_TRUE(log.Lines(LogType::Warning).empty());
}

TEST_F(MessagesTest, AMessageScriptDrivesAPurchaseWithoutADevice) {
  // The first script line answers a GooglePay call, with {0} replaced by the call's first
  // argument, so "gems" turns r-{0} into r-gems. The second is tied to frame 3 and needs no Java
  // call.
  engine::NativeMessageScript::Install(engine::NativeMessageScript::Parse(
      "on GooglePay OnSdkMessage "
      "{\"method_name\":\"OnBuySuccess\",\"method_params\":{\"reciept\":\"r-{0}\"}}\n"
      "3 SDKMgr.OnVideoComplete\n"));
  SDKManager::BuyProduct("gems");
  // Four steps carry the script past the line marked 3; with fewer, the video message might still
  // be waiting.
  for (int frame = 0; frame < 4; ++frame) player.Step(0.02f);
  // The script is installed outside the fixture. Left in place, it would also answer the purchases
  // of later tests.
  engine::NativeMessageScript::Uninstall();
  EXPECT_EQ(calls,
            (std::vector<HotFixCall>{{"pay_success", {"r-gems"}}, {"AdPlayCallBack", {"OnVideoComplete"}}}));
}

}  // namespace
}  // namespace quarle::testing
