#pragma once
// Ed25519 signatures on OpenSSL: the publisher signs a resource list offline with its private
// key (PEM), and the game checks the signature against the public key it ships with (32 raw
// bytes, kept as base64 text in a build setting).
//
//   Ed25519::KeyPair keys = Ed25519::Generate();
//   auto sig = Ed25519::Sign(keys.privatePem, listBytes);
//   bool ok = Ed25519::Verify(Ed25519::PublicKeyFromBase64(keys.publicBase64), listBytes, sig);

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quarle::engine {

class Ed25519 {
 public:
  using PublicKey = std::array<std::uint8_t, 32>;
  using Signature = std::array<std::uint8_t, 64>;

  struct KeyPair {
    std::string privatePem;    // PKCS #8 PEM, "-----BEGIN PRIVATE KEY-----"
    std::string publicBase64;  // the 32-byte public key in base64 (44 characters)
  };

  // Throws std::runtime_error when OpenSSL cannot make a key.
  static KeyPair Generate();
  // Throws std::runtime_error for a PEM text that holds no Ed25519 private key.
  static Signature Sign(std::string_view privatePem, std::span<const std::uint8_t> message);
  // The public key that goes with a private key, as base64 (for a key made elsewhere).
  static std::string PublicBase64Of(std::string_view privatePem);
  // A signature of any other length than 64 bytes never verifies.
  static bool Verify(const PublicKey& key, std::span<const std::uint8_t> message,
                     std::span<const std::uint8_t> signature);
  // Nothing for text that is not base64 of exactly 32 bytes.
  static std::optional<PublicKey> PublicKeyFromBase64(std::string_view text);
};

}  // namespace quarle::engine
