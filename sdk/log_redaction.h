#pragma once
// What the SDK bridge may write to a log of the texts native code hands it. Receipts and
// tokens redeem purchases and sessions, so their values never reach a log: members that hold
// them ("purchaseToken", "PurchaseToken", "purchase_token", "reciept", "developerPayload", ...)
// keep their names and lose their values, which read "***" — in readable JSON, in JSON that
// an Android side spliced together without escaping, and in JSON carried inside a string.
//   RedactSecrets(R"({"method_name":"OnBuySuccess","method_params":{"reciept":"..."}})")
//       -> {"method_name":"OnBuySuccess","method_params":{"reciept":"***"}}
//   RedactSecrets(R"({"Payload":"{\"purchaseToken\":\"t\"}"})")
//       -> {"Payload":"{\"purchaseToken\":\"***\"}"}
//   LoggableReceipt(R"({"orderId":"GPA.1","purchaseToken":"x"})") ->
//   {"orderId":"GPA.1","purchaseToken":"***"}

#include <exception>
#include <string>
#include <string_view>

#include "engine/android/java_call_log.h"

namespace quarle {

// `text` with the value of every secret member masked, wherever it appears and however it
// is quoted or nested; everything else byte for byte. Text without a secret member comes
// back unchanged.
std::string RedactSecrets(std::string_view text);

// A purchase receipt as a log may show it: a receipt with members (it opens with '{')
// redacted as above, any other (an opaque token) as "***".
std::string LoggableReceipt(std::string_view receipt);

// The text of an error met while reading an SDK message. A JSON parser's own text quotes
// what it last read, which may be a receipt: a syntax error says where, not what
// ("[json.exception.parse_error.101] parse error at byte 17: the text is not valid JSON").
std::string LoggableError(const std::exception& e);

// A call the game made through the Java bridge, as `quarle play --log-java` prints it: its
// arguments with the build's SDK credentials (client token, app ids and tokens) and the
// values of secret members masked, outside text escaped.
std::string LoggableJavaCall(const engine::JavaCall& call);

}  // namespace quarle
