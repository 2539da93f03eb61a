/*
 * Turns the bytes of a request head into an HttpRequest in two steps. FindHeadEnd finds how far
 * the head reaches in the receive buffer; ParseRequestHead then cuts it into lines, reads the
 * request line, collects the fields and last derives the body's framing from them. A fault is
 * recorded through Refuse as a status and a reason instead of being thrown, and parsing stops
 * there, so a refused request may be half filled. Parsing works on views, but the result holds
 * copies and may outlive the buffer.
 */
#include "tools/http_request.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "engine/crypto/hex.h"

namespace quarle::tools {
namespace {

// More fields than any client of this server sends; the rest of the head is bounded by the
// reader's head size.
constexpr std::size_t kMaxHeaders = 100;

// The ranges are spelled out so that the answer does not depend on the locale; blanks, ':',
// control characters and bytes above 127 fail.
bool IsTokenChar(char c) {
  if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
}

bool IsToken(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), IsTokenChar);
}

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string_view Trim(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The head's lines, without their CR; a line feed alone ends a line too.
std::vector<std::string_view> Lines(std::string_view head) {
  std::vector<std::string_view> lines;
  std::size_t at = 0;
  // With <= a text ending in a line feed yields a last empty line: "a\r\nb\r\n" gives "a", "b" and
  // "". ParseRequestHead skips it.
  while (at <= head.size()) {
    const std::size_t end = std::min(head.find('\n', at), head.size());
    std::string_view line = head.substr(at, end - at);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    at = end + 1;
  }
  return lines;
}

// Returns its argument so that a caller can refuse and return in one statement. The connection
// must end, since after a bad head the start of the next request is unknown.
HttpRequest& Refuse(HttpRequest& req, int status, std::string reason) {
  req.refusal = status;
  req.reason = std::move(reason);
  req.keepAlive = false;
  return req;
}

bool ParseRequestLine(std::string_view line, HttpRequest& req) {
  const std::size_t first = line.find(' ');
  // A missing first blank carries npos over to `second`, so one test below covers a line with no
  // blank and a line with one. In "GET /a?b=1 HTTP/1.1" the blanks are at 3 and 10, and the target
  // is the 6 characters from 4.
  const std::size_t second = first == std::string_view::npos ? first : line.find(' ', first + 1);
  if (second == std::string_view::npos || line.find(' ', second + 1) != std::string_view::npos) {
    Refuse(req, 400, "the request line is not METHOD TARGET VERSION");
    return false;
  }
  req.method = std::string(line.substr(0, first));
  req.target = std::string(line.substr(first + 1, second - first - 1));
  const std::string_view version = line.substr(second + 1);
  if (!IsToken(req.method)) return Refuse(req, 400, "the method is not a token"), false;
  // The length is tested before the digits are indexed, which keeps positions 5 to 7 inside the
  // view.
  if (!version.starts_with("HTTP/") || version.size() != 8 || version[6] != '.' ||
      !std::isdigit(static_cast<unsigned char>(version[5])) ||
      !std::isdigit(static_cast<unsigned char>(version[7]))) {
    return Refuse(req, 400, "the protocol version is not HTTP/1.1 or HTTP/1.0"), false;
  }
  if (version[5] != '1' || (version[7] != '0' && version[7] != '1'))
    return Refuse(req, 505, "only HTTP/1.1 and HTTP/1.0 are served"), false;
  req.minorVersion = version[7] - '0';
  req.keepAlive = req.minorVersion == 1;
  if (!req.target.starts_with('/')) return Refuse(req, 400, "the target is not a path"), false;
  // The target is split before it is decoded, so an encoded "%3F" stays part of the path. Without
  // a '?' the npos makes substr take the whole target; the query is kept encoded.
  const std::size_t question = req.target.find('?');
  const auto path = DecodePercent(std::string_view(req.target).substr(0, question));
  if (!path) return Refuse(req, 400, "bad percent-encoding in the path"), false;
  req.path = *path;
  if (question != std::string::npos) req.query = req.target.substr(question + 1);
  return true;
}

// What the framing fields say: one Content-Length of digits, or chunked alone.
void ReadFraming(HttpRequest& req) {
  int lengths = 0;
  int encodings = 0;
  for (const HttpHeader& h : req.headers) {
    if (h.name == "content-length") {
      ++lengths;
      const char* end = h.value.data() + h.value.size();
      // A number too large for 64 bits sets `ec`, and trailing text as in "12,12" leaves `stop`
      // short of `end`; both are refused.
      const auto [stop, ec] = std::from_chars(h.value.data(), end, req.contentLength);
      if (h.value.empty() || ec != std::errc() || stop != end || h.value.front() == '+' ||
          h.value.front() == '-')
        return void(Refuse(req, 400, "Content-Length is not a number"));
    } else if (h.name == "transfer-encoding") {
      ++encodings;
      if (Lower(h.value) != "chunked")
        return void(Refuse(req, 501, "only the chunked transfer coding is read"));
      req.chunked = true;
    } else if (h.name == "connection") {
      const std::string value = Lower(h.value);
      if (value.find("close") != std::string::npos) req.keepAlive = false;
      if (value.find("keep-alive") != std::string::npos && req.minorVersion == 0) req.keepAlive = true;
    }
  }
  // Two lengths, or a length beside a coding, could be read by a proxy in front of this server
  // as a different cut between requests than the one made here.
  if (lengths > 1) return void(Refuse(req, 400, "more than one Content-Length"));
  if (encodings > 1) return void(Refuse(req, 400, "more than one Transfer-Encoding"));
  if (lengths == 1 && encodings == 1)
    return void(Refuse(req, 400, "Content-Length together with Transfer-Encoding"));
}

}  // namespace

// The comparison is exact, so an upper-case argument finds nothing. The pointer leads into
// `headers` and is good until that vector changes; nullptr means absent, not empty.
const std::string* HttpRequest::Header(std::string_view lowerName) const {
  for (const HttpHeader& h : headers)
    if (h.name == lowerName) return &h.value;
  return nullptr;
}

std::optional<HeadEnd> FindHeadEnd(std::string_view buffer) {
  // Blank lines before the request line do not end it.
  const std::size_t start = buffer.find_first_not_of("\r\n");
  if (start == std::string_view::npos) return std::nullopt;
  // A head ends at a line feed directly followed by another line end. For "GET / HTTP/1.1\r\n\r\n"
  // the first line feed is at 15, so head is 16 and total 18. A lone CR after it is not enough
  // yet: the search fails until its LF arrives.
  for (std::size_t at = buffer.find('\n', start); at != std::string_view::npos;
       at = buffer.find('\n', at + 1)) {
    const std::string_view after = buffer.substr(at + 1);
    if (after.starts_with("\r\n")) return HeadEnd{at + 1, at + 3};
    if (after.starts_with("\n")) return HeadEnd{at + 1, at + 2};
  }
  return std::nullopt;
}

HttpRequest ParseRequestHead(std::string_view head) {
  HttpRequest req;
  std::vector<std::string_view> lines = Lines(head);
  std::size_t at = 0;
  while (at < lines.size() && lines[at].empty()) ++at;
  if (at == lines.size()) return Refuse(req, 400, "no request line");
  if (!ParseRequestLine(lines[at], req)) return req;
  for (++at; at < lines.size(); ++at) {
    const std::string_view line = lines[at];
    if (line.empty()) continue;
    if (line.front() == ' ' || line.front() == '\t') return Refuse(req, 400, "a folded header line");
    // The name must be a token right up to the colon, so "Host : a" and ": a" are both refused.
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos || !IsToken(line.substr(0, colon)))
      return Refuse(req, 400, "a header line without a name and a colon");
    const std::string_view value = Trim(line.substr(colon + 1));
    if (std::any_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\0'; }))
      return Refuse(req, 400, "a control character in a header value");
    if (req.headers.size() == kMaxHeaders) return Refuse(req, 431, "too many header lines");
    req.headers.push_back({Lower(line.substr(0, colon)), std::string(value)});
  }
  ReadFraming(req);
  return req;
}

std::optional<std::string> DecodePercent(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    // A position past the end counts as a bad digit, so a text ending in "%4" fails. "%41" gives 4
    // * 16 + 1 = 65, an 'A'.
    const int high = i + 1 < text.size() ? engine::Hex::DigitValue(text[i + 1]) : -1;
    const int low = i + 2 < text.size() ? engine::Hex::DigitValue(text[i + 2]) : -1;
    if (high < 0 || low < 0) return std::nullopt;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return out;
}

}  // namespace quarle::tools
