#pragma once
// What counts as a failed request for the resource update: the request's own error text
// (transport failures, HTTP 400 and above) or any other status outside 2xx, so that a
// redirect page or an empty 304 reply is never taken for a bundle, a list or a reply.

#include <string>

#include "engine/net/web_request.h"

namespace quarle {

// Empty when the request succeeded.
inline std::string TransportError(const engine::WebRequest& request) {
  if (!request.error().empty()) return request.error();
  const long code = request.responseCode();
  if (code != 0 && (code < 200 || code > 299)) return "HTTP status " + std::to_string(code);
  return {};
}

}  // namespace quarle
