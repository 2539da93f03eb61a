#pragma once
// Signed resource lists: the publisher signs ABFiles.txt offline (`quarle pack --sign`), and
// the game checks the signature, fetched from beside the list ("ABFiles.txt.sig"), against
// the public key it ships with before it uses the list. The key is the build setting
// QUARLE_UPDATE_PUBLIC_KEY (base64 of the 32-byte Ed25519 key; empty: a build without one,
// which checks nothing); a development run may name another for itself (`quarle play
// --update-key FILE`). Production channels of a build that has a key require the signature.
//
//   if (auto key = ListSignature::Key(); key && channel->isProduction())
//     if (!ListSignature::Verifies(*key, listText, sigBytes)) refuse(ListSignature::kRefusal);

#include <optional>
#include <string>
#include <string_view>

#include "engine/crypto/ed25519.h"

namespace quarle {

class ListSignature {
 public:
  static constexpr const char* kRefusal = "resource list signature does not verify";
  static constexpr const char* kFileSuffix = ".sig";

  // The key lists are checked against: the run's own, else the build's, else none.
  static std::optional<engine::Ed25519::PublicKey> Key();
  // For this run (nullopt: back to the build's). Throws std::invalid_argument for text that
  // is not a key.
  static void SetRunKey(const std::optional<std::string>& base64);

  static bool Verifies(const engine::Ed25519::PublicKey& key, std::string_view list,
                       std::string_view signature);
};

}  // namespace quarle
