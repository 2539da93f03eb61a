#include "update/list_signature.h"

#include <span>
#include <stdexcept>

#include "build_settings.h"

namespace quarle {
namespace {

std::optional<engine::Ed25519::PublicKey>& RunKey() {
  static std::optional<engine::Ed25519::PublicKey> key;
  return key;
}

std::span<const std::uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::optional<engine::Ed25519::PublicKey> ListSignature::Key() {
  if (RunKey()) return RunKey();
  const std::string_view built = build::kUpdatePublicKey;
  if (built.empty()) return std::nullopt;
  return engine::Ed25519::PublicKeyFromBase64(built);
}

void ListSignature::SetRunKey(const std::optional<std::string>& base64) {
  if (!base64) {
    RunKey().reset();
    return;
  }
  auto key = engine::Ed25519::PublicKeyFromBase64(*base64);
  if (!key) throw std::invalid_argument("not an Ed25519 public key (base64 of 32 bytes)");
  RunKey() = key;
}

bool ListSignature::Verifies(const engine::Ed25519::PublicKey& key, std::string_view list,
                             std::string_view signature) {
  return engine::Ed25519::Verify(key, Bytes(list), Bytes(signature));
}

}  // namespace quarle
