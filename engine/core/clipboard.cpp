/*
 * Keeps the text in one function-local static, so a reference from Text() sees later SetText
 * calls.
 */
#include "engine/core/clipboard.h"

namespace quarle::engine {
namespace {
std::string& Buffer() {
  static std::string text;
  return text;
}
}  // namespace

void Clipboard::SetText(std::string text) { Buffer() = std::move(text); }

const std::string& Clipboard::Text() { return Buffer(); }

}  // namespace quarle::engine
