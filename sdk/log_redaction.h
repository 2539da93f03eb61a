#pragma once
// What the SDK bridge may write to a log of the texts native code hands it. Receipts and
// tokens redeem purchases and sessions, so their values never reach a log: JSON members that
// hold them ("purchaseToken", "reciept", "access_token", ...) keep their names and lose
// their values, which read "***".
//   RedactSecrets(R"({"method_name":"OnBuySuccess","method_params":{"reciept":"..."}})")
//       -> {"method_name":"OnBuySuccess","method_params":{"reciept":"***"}}
//   LoggableReceipt(R"({"orderId":"GPA.1","purchaseToken":"x"})") ->
//   {"orderId":"GPA.1","purchaseToken":"***"}

#include <string>
#include <string_view>

namespace quarle {

// `text` with the values of its secret members masked, members otherwise in their order; the
// text unchanged when it holds no secret member or is no JSON. A document nested deeper than
// a message ever is comes back as "***" whole.
std::string RedactSecrets(std::string_view text);

// A purchase receipt as a log may show it: a JSON receipt redacted as above, any other
// (an opaque token) as "***".
std::string LoggableReceipt(std::string_view receipt);

}  // namespace quarle
