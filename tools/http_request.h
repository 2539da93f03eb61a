#pragma once
// One HTTP/1.x request as `quarle serve` reads it: the head parsed strictly (a request a proxy
// could read differently from this server is refused rather than guessed at), the path
// percent-decoded, and what the head says about the body and the connection.
//
//   const std::optional<HeadEnd> end = FindHeadEnd(buffer);   // the head has fully arrived
//   HttpRequest req = ParseRequestHead(std::string_view(buffer).substr(0, end->head));
//   if (req.refusal != 0) Answer(req.refusal, req.reason);    // 400, 431, 501 or 505

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::tools {

struct HttpHeader {
  std::string name;   // lower-case in a request, as written in an answer
  std::string value;  // without surrounding blanks
};

struct HttpRequest {
  std::string method;
  // As sent, for the log; `path` is its percent-decoded part before '?'.
  std::string target;
  std::string path;
  std::string query;
  int minorVersion = 1;
  std::vector<HttpHeader> headers;
  // 0 when the head can be answered; otherwise the status to answer with and why. The reason
  // never quotes the request.
  int refusal = 0;
  std::string reason;
  bool keepAlive = true;
  bool chunked = false;
  std::uint64_t contentLength = 0;
  // Read by the server for POST only.
  std::string body;

  // The first value of a header, by lower-case name.
  const std::string* Header(std::string_view lowerName) const;
  // The request carries a body (a length above 0 or chunked).
  bool HasBody() const { return chunked || contentLength > 0; }
};

struct HeadEnd {
  std::size_t head = 0;   // bytes of the head without the blank line
  std::size_t total = 0;  // with it
};

// Where the head in `buffer` ends (the first blank line, CRLF or a bare LF); nullopt while it
// has not fully arrived.
std::optional<HeadEnd> FindHeadEnd(std::string_view buffer);

// Parses the request line and header fields of one head (empty lines before the request line
// are skipped, as the protocol allows).
HttpRequest ParseRequestHead(std::string_view head);

// Percent-decodes a URL path; nullopt for a '%' not followed by two hexadecimal digits.
std::optional<std::string> DecodePercent(std::string_view text);

}  // namespace quarle::tools
