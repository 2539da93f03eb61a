#include "engine/crypto/des_cbc.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/crypto/hex.h"

namespace quarle::engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes H(std::string_view hex) { return Hex::Parse(hex); }
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

const Bytes kZeroIv(8, 0);

// FIPS 81, appendix C: the CBC example. Its plaintext is three whole blocks; PKCS7 adds a
// fourth block of eight 0x08 bytes, chained from the third ciphertext block.
TEST(DesCbc, EncryptsTheFips81CbcExample) {
  Bytes key = H("0123456789abcdef");
  Bytes iv = H("1234567890abcdef");
  Bytes plain = B("Now is the time for all ");
  Bytes expected = H("e5c7cdde872bf27c43e934008c389c0f683788499a7c05f6");

  Bytes cipher = DesCbc::Encrypt(plain, key, iv);
  ASSERT_EQ(cipher.size(), 32u);
  EXPECT_EQ(Bytes(cipher.begin(), cipher.begin() + 24), expected);
  // The padding block is the encryption of an empty message chained from the last block.
  EXPECT_EQ(Bytes(cipher.begin() + 24, cipher.end()), DesCbc::Encrypt({}, key, H("683788499a7c05f6")));
  EXPECT_EQ(DesCbc::Decrypt(cipher, key, iv), plain);
}

struct KnownAnswer {
  const char* key;
  const char* plain;
  const char* cipher;
};

// With a zero initialisation vector the first CBC block is the plain DES block. Vectors from
// NIST SP 800-17 (variable plaintext and variable key tests) and the classic worked example
// with key 133457799BBCDFF1.
TEST(DesCbc, FirstBlockMatchesPublishedDesKnownAnswers) {
  const KnownAnswer cases[] = {
      {"0101010101010101", "8000000000000000", "95f8a5e5dd31d900"},
      {"0101010101010101", "4000000000000000", "dd7f121ca5015619"},
      {"0101010101010101", "2000000000000000", "2e8653104f3834ea"},
      {"8001010101010101", "0000000000000000", "95a8d72813daa94d"},
      {"4001010101010101", "0000000000000000", "0eec1487dd8c26d5"},
      {"133457799bbcdff1", "0123456789abcdef", "85e813540f0ab405"},
  };
  for (const auto& c : cases) {
    Bytes cipher = DesCbc::Encrypt(H(c.plain), H(c.key), kZeroIv);
    ASSERT_EQ(cipher.size(), 16u);
    EXPECT_EQ(Hex::Lower(std::span(cipher).first(8)), c.cipher) << "key " << c.key << " plain " << c.plain;
  }
}

TEST(DesCbc, PaddingAddsOneToEightBytes) {
  Bytes key = B("12345678");
  Bytes iv = H("5171a3f00c9e2b64");
  for (std::size_t n : {0u, 1u, 7u, 8u, 9u, 16u}) {
    Bytes plain(n, 0x5a);
    Bytes cipher = DesCbc::Encrypt(plain, key, iv);
    EXPECT_EQ(cipher.size(), (n / 8 + 1) * 8) << n;
    EXPECT_EQ(DesCbc::Decrypt(cipher, key, iv), plain) << n;
  }
}

Bytes InChunks(CipherDirection direction, const Bytes& key, const Bytes& iv, const Bytes& data,
               std::size_t chunk) {
  DesCbc cipher(direction, key, iv);
  Bytes out;
  for (std::size_t i = 0; i < data.size(); i += chunk) {
    cipher.Update(std::span(data).subspan(i, std::min(chunk, data.size() - i)), out);
  }
  cipher.Final(out);
  return out;
}

TEST(DesCbc, StreamingInUnevenChunksGivesTheWholeBufferResult) {
  std::mt19937 rng(3);
  Bytes plain(5000);
  for (auto& b : plain) b = static_cast<std::uint8_t>(rng());
  Bytes key = H("0123456789abcdef");
  Bytes iv = H("fedcba9876543210");
  Bytes whole = DesCbc::Encrypt(plain, key, iv);

  for (std::size_t chunk : {1u, 7u, 8u, 9u, 513u, 4096u}) {
    Bytes cipher = InChunks(CipherDirection::Encrypt, key, iv, plain, chunk);
    EXPECT_EQ(cipher, whole) << "chunk " << chunk;
    EXPECT_EQ(InChunks(CipherDirection::Decrypt, key, iv, cipher, chunk), plain) << "chunk " << chunk;
  }
}

TEST(DesCbc, RejectsKeysAndVectorsOfTheWrongSize) {
  EXPECT_THROW(DesCbc(CipherDirection::Encrypt, B("1234567"), kZeroIv), std::invalid_argument);
  EXPECT_THROW(DesCbc(CipherDirection::Encrypt, B("123456789"), kZeroIv), std::invalid_argument);
  EXPECT_THROW(DesCbc(CipherDirection::Decrypt, B("12345678"), Bytes(9, 0)), std::invalid_argument);
}

void ExpectDecryptError(const Bytes& data, const Bytes& key, const Bytes& iv, const std::string& fragment) {
  try {
    DesCbc::Decrypt(data, key, iv);
    ADD_FAILURE() << "decryption of " << data.size() << " bytes succeeded";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(fragment), std::string::npos) << e.what();
  }
}

TEST(DesCbc, DecryptionFailsOnPartialBlocksEmptyInputAndBadPadding) {
  Bytes key = B("87654321");
  Bytes cipher = DesCbc::Encrypt(B("ABCDEFG"), key, kZeroIv);
  ExpectDecryptError(Bytes(cipher.begin(), cipher.begin() + 5), key, kZeroIv,
                     "whole number of 8-byte blocks");
  ExpectDecryptError(Bytes(cipher.begin(), cipher.begin() + 12), key, kZeroIv,
                     "whole number of 8-byte blocks");
  ExpectDecryptError({}, key, kZeroIv, "empty");

  // Without its padding block the last block decrypts to "ABCDEFG\0": a final byte of 0 is
  // no valid padding, whatever the key.
  Bytes unpadded = DesCbc::Encrypt(B(std::string_view("ABCDEFG\0", 8)), key, kZeroIv);
  ExpectDecryptError(Bytes(unpadded.begin(), unpadded.begin() + 8), key, kZeroIv, "padding is invalid");
  // Padding 0x09 is longer than a block.
  Bytes nine = DesCbc::Encrypt(H("0909090909090909"), key, kZeroIv);
  ExpectDecryptError(Bytes(nine.begin(), nine.begin() + 8), key, kZeroIv, "padding is invalid");
}

TEST(DesCbc, ASpentCipherRefusesMoreInput) {
  DesCbc enc(CipherDirection::Encrypt, B("12345678"), kZeroIv);
  Bytes out;
  enc.Final(out);
  EXPECT_EQ(out.size(), 8u);
  EXPECT_THROW(enc.Update(out, out), std::logic_error);
  EXPECT_THROW(enc.Final(out), std::logic_error);
}

}  // namespace
}  // namespace quarle::engine
