#include "update/reply_bounds.h"

namespace quarle {

std::string LogExcerpt(std::string_view text) {
  if (text.size() <= kLoggedReplyBytes) return std::string(text);
  std::size_t cut = kLoggedReplyBytes;
  // Back to the first byte of a UTF-8 character, so the log line stays valid text.
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  return std::string(text.substr(0, cut)) + "… (" + std::to_string(text.size()) + " bytes)";
}

}  // namespace quarle
