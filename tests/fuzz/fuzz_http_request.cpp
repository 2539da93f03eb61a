// Request heads as any client of `quarle serve` may send them, and the Range values in them.
// A head is either refused with a status or read with a path that decodes; a range the server
// would serve lies inside the body.
#include <cstdlib>

#include "tests/fuzz/fuzz_input.h"
#include "tools/byte_range.h"
#include "tools/http_request.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input = quarle::fuzz::Text(data, size);
  const auto end = quarle::tools::FindHeadEnd(input);
  if (end && (end->head > end->total || end->total > input.size())) std::abort();
  const quarle::tools::HttpRequest req =
      quarle::tools::ParseRequestHead(end ? input.substr(0, end->head) : input);
  if (req.refusal != 0 && (req.refusal < 400 || req.refusal > 599 || req.keepAlive)) std::abort();
  if (req.refusal == 0 && (req.target.empty() || req.target[0] != '/' || req.path.size() > req.target.size()))
    std::abort();
  // Every body size from empty to larger than any offset the text can name.
  for (const std::uint64_t body : {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{1000}, UINT64_MAX}) {
    const quarle::tools::ByteRange range = quarle::tools::ParseByteRange(input, body);
    if (range.kind == quarle::tools::ByteRange::Part && (range.first > range.last || range.last >= body))
      std::abort();
  }
  return 0;
}
