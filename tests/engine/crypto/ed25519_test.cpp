// Ed25519 as the publisher and the device use it: a signature made with the private key
// verifies over exactly the signed bytes with the matching public key, and nothing else does.
// OpenSSL's own command line makes a signature ours must accept.

#include "engine/crypto/ed25519.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(Ed25519Test, ASignatureVerifiesOnlyOverItsBytesWithItsKey) {
  const Ed25519::KeyPair keys = Ed25519::Generate();
  const Ed25519::KeyPair other = Ed25519::Generate();
  const auto key = Ed25519::PublicKeyFromBase64(keys.publicBase64);
  // The key is dereferenced in the checks below, so the test has to stop here if it did not
  // decode.
  ASSERT_TRUE(key.has_value());
  // The private key alone is enough to derive the public one, in the same text form.
  EXPECT_EQ(Ed25519::PublicBase64Of(keys.privatePem), keys.publicBase64);
  const auto list = Bytes("5|1.0.3\nui/a.brund3d|0123456789abcdef0123456789abcdef|3|False|5\n");
  const Ed25519::Signature signature = Ed25519::Sign(keys.privatePem, list);
  EXPECT_TRUE(Ed25519::Verify(*key, list, signature));

  auto changedList = list;
  // Same length, one byte different: the list starts with '5'.
  changedList[0] = '6';
  // Copied into a vector, because the refused cases also need signatures of other lengths.
  auto flipped = std::vector<std::uint8_t>(signature.begin(), signature.end());
  flipped[10] ^= 1;
  const auto otherSignature = Ed25519::Sign(other.privatePem, list);
  const struct {
    const char* what;
    std::vector<std::uint8_t> message, signature;
  } refused[] = {
      {"other bytes", changedList, {signature.begin(), signature.end()}},
      {"a bit flipped", list, flipped},
      {"another key's signature", list, {otherSignature.begin(), otherSignature.end()}},
      {"cut short", list, {signature.begin(), signature.begin() + 63}},
      {"empty", list, {}},
  };
  // A signature of the wrong length is answered with false like a wrong one, not with an
  // exception.
  for (const auto& r : refused) EXPECT_FALSE(Ed25519::Verify(*key, r.message, r.signature)) << r.what;
}

TEST(Ed25519Test, PublicKeysAreBase64OfThirtyTwoBytesAndPrivateKeysArePem) {
  const std::string good = Ed25519::Generate().publicBase64;
  // Base64 writes 4 characters for every 3 bytes begun: 32 bytes make 11 groups, 44 characters,
  // the last of them a '='.
  EXPECT_EQ(good.size(), 44u);
  std::string badCharacter = good;
  badCharacter[0] = '!';
  std::string longer = good;
  longer.push_back('=');
  // The length alone does not decide: 44 times 'A' has the right size but no padding, so it
  // decodes to 33 bytes and is refused.
  for (const std::string& bad : {std::string(), good.substr(0, 43), longer, badCharacter, std::string(44, 'A')})
    EXPECT_FALSE(Ed25519::PublicKeyFromBase64(bad).has_value()) << bad;
  EXPECT_THROW(Ed25519::Sign("not a key", Bytes("x")), std::runtime_error);
}

TEST(Ed25519Test, ASignatureMadeByTheOpensslCommandVerifies) {
  testing::TempDir dir;
  const Ed25519::KeyPair keys = Ed25519::Generate();
  dir.Write("key.pem", keys.privatePem);
  dir.Write("list.txt", "3|\nui/a.brund3d|0123456789abcdef0123456789abcdef|3\n");
  // With -rawin the command signs the file's bytes themselves rather than taking them for a
  // finished digest, which is what Verify expects. The test needs openssl on the path.
  const std::string command = "openssl pkeyutl -sign -rawin -inkey " + dir.Str() + "/key.pem -in " +
                              dir.Str() + "/list.txt -out " + dir.Str() + "/list.sig 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const std::string signature = testing::ReadFile(dir.Path() / "list.sig");
  // The message is read back from the file the command signed, so both sides work on the same
  // bytes.
  EXPECT_TRUE(Ed25519::Verify(*Ed25519::PublicKeyFromBase64(keys.publicBase64),
                              Bytes(testing::ReadFile(dir.Path() / "list.txt")), Bytes(signature)));
}

}  // namespace
}  // namespace quarle::engine
