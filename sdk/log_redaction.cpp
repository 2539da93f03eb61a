#include "sdk/log_redaction.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <string>

#include "build_settings.h"
#include "engine/core/json_depth.h"
#include "engine/log/loggable_text.h"

namespace quarle {
namespace {

constexpr std::string_view kMask = "***";
constexpr std::string_view kEscapedQuote = "\\u0022";

// Member names that hold a receipt, a token or a signing secret, lower case without '_' or
// '-': "purchaseToken", "PurchaseToken" and "purchase_token" are one member to a store plug-in.
constexpr std::string_view kSecretMembers[] = {
    "reciept", "receipt", "purchasetoken", "signature",        "token",         "accesstoken", "kid",
    "mackey",  "sign",    "clienttoken",   "developerpayload", "transactionid",
};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_' || c == '-'; }

bool IsSecret(std::string_view name) {
  std::string key;
  for (char c : name)
    if (c != '_' && c != '-') key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return std::find(std::begin(kSecretMembers), std::end(kSecretMembers), key) != std::end(kSecretMembers);
}

bool EscapedQuoteAt(std::string_view text, std::size_t at) {
  if (text.size() - at < kEscapedQuote.size()) return false;
  for (std::size_t i = 0; i < kEscapedQuote.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[at + i])) != kEscapedQuote[i]) return false;
  return true;
}

std::size_t SkipSpaces(std::string_view text, std::size_t at) {
  while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])) != 0) ++at;
  return at;
}

// The quoting around a name or a value, at whatever level of string-in-string encoding:
// '"', '\"', '\\\"', "\u0022", "'". Returns the end of the run.
std::size_t SkipQuoting(std::string_view text, std::size_t at) {
  while (at < text.size()) {
    if (EscapedQuoteAt(text, at)) {
      at += kEscapedQuote.size();
    } else if (text[at] == '"' || text[at] == '\'' || text[at] == '\\') {
      ++at;
    } else {
      break;
    }
  }
  return at;
}

// The end of a value that opened with `quote` preceded by `level` backslashes: the first like
// quote preceded by no more backslashes than that (its backslashes belong to the closing).
// Text that never closes is masked to its end: a spliced receipt is all secret.
std::size_t QuotedValueEnd(std::string_view text, std::size_t at, char quote, std::size_t level) {
  for (std::size_t i = at; i < text.size(); ++i) {
    if (text[i] != quote) continue;
    std::size_t slashes = 0;
    while (slashes < i - at && text[i - 1 - slashes] == '\\') ++slashes;
    // At the top level an even run is escaped backslashes (content) before the closing quote.
    if (level == 0 && slashes % 2 == 0) return i;
    if (slashes <= level) return i - slashes;
  }
  return text.size();
}

// The end of an object or array value: its brackets balanced, strings not looked into.
std::size_t StructuredValueEnd(std::string_view text, std::size_t at) {
  std::size_t depth = 0;
  for (std::size_t i = at; i < text.size(); ++i) {
    if (text[i] == '{' || text[i] == '[') ++depth;
    if ((text[i] == '}' || text[i] == ']') && --depth == 0) return i + 1;
  }
  return text.size();
}

std::size_t BareValueEnd(std::string_view text, std::size_t at) {
  static constexpr std::string_view kEnds = ",}]&;\"'\\";
  while (at < text.size() && kEnds.find(text[at]) == std::string_view::npos &&
         std::isspace(static_cast<unsigned char>(text[at])) == 0)
    ++at;
  return at;
}

// Where the value of the member whose name ends at `nameEnd` begins and ends, when the name
// is followed (through any quoting) by ':' or '='; false when the name is no member name.
bool FindValue(std::string_view text, std::size_t nameEnd, std::size_t& begin, std::size_t& end) {
  std::size_t at = SkipSpaces(text, SkipQuoting(text, nameEnd));
  if (at >= text.size() || (text[at] != ':' && text[at] != '=')) return false;
  at = SkipSpaces(text, at + 1);
  const std::size_t opened = at;
  // Backslashes before the opening quote say how deep inside strings the value sits.
  while (at < text.size() && text[at] == '\\' && !EscapedQuoteAt(text, at)) ++at;
  const std::size_t level = at - opened;
  if (at < text.size() && (text[at] == '"' || text[at] == '\'')) {
    begin = at + 1;
    end = QuotedValueEnd(text, begin, text[at], level);
  } else if (EscapedQuoteAt(text, at)) {
    begin = at + kEscapedQuote.size();
    const std::size_t close = text.find(kEscapedQuote, begin);
    end = close == std::string_view::npos ? text.size() : close;
  } else if (at < text.size() && (text[at] == '{' || text[at] == '[')) {
    begin = at;
    end = StructuredValueEnd(text, at);
  } else {
    begin = opened;
    end = BareValueEnd(text, opened);
  }
  return true;
}

}  // namespace

std::string RedactSecrets(std::string_view text) {
  // One pass over the text, not over a parsed tree: a message that is no valid JSON, or that
  // carries JSON inside its strings, hides its secrets just as well.
  std::string out;
  out.reserve(text.size());
  std::size_t copied = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (EscapedQuoteAt(text, at)) {
      at += kEscapedQuote.size();  // "\u0022token": the name starts after the quote
      continue;
    }
    if (!IsNameChar(text[at])) {
      ++at;
      continue;
    }
    std::size_t nameEnd = at;
    while (nameEnd < text.size() && IsNameChar(text[nameEnd])) ++nameEnd;
    std::size_t begin = 0, end = 0;
    if (!IsSecret(text.substr(at, nameEnd - at)) || !FindValue(text, nameEnd, begin, end)) {
      at = nameEnd;
      continue;
    }
    out.append(text.substr(copied, begin - copied)).append(kMask);
    copied = end;
    at = std::max(end, begin);
  }
  out.append(text.substr(std::min(copied, text.size())));
  return out;
}

std::string LoggableReceipt(std::string_view receipt) {
  const std::size_t first = SkipSpaces(receipt, 0);
  // An opaque token is all secret; a receipt with members keeps the ones that are not.
  if (first >= receipt.size() || receipt[first] != '{') return std::string(kMask);
  return RedactSecrets(receipt);
}

std::string LoggableError(const std::exception& e) {
  const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e);
  if (parse == nullptr || engine::IsJsonDepthError(*parse)) return engine::LoggableText(e.what());
  return "[json.exception.parse_error." + std::to_string(parse->id) + "] parse error at byte " +
         std::to_string(parse->byte) + ": the text is not valid JSON";
}

std::string LoggableJavaCall(const engine::JavaCall& call) {
  std::string text = engine::JavaCallLog::Format(call);
  for (const std::string_view credential : {build::TAPTAP_CLIENT_ID, build::TAPTAP_CLIENT_TOKEN,
                                            build::THINKINGDATA_APP_ID, build::ADJUST_APP_TOKEN, build::CSJ_APP_ID}) {
    if (credential.empty()) continue;
    for (std::size_t at = text.find(credential); at != std::string::npos; at = text.find(credential, at))
      text.replace(at, credential.size(), kMask);
  }
  return engine::LoggableText(RedactSecrets(text));
}

}  // namespace quarle
