/*
 * Checks MD5 digests of strings, of data fed in pieces and of files against published values or
 * against each other, and checks the hex parser used by the crypto tests. The one-shot digest is
 * compared with the RFC suite first, and later tests use it or the same digests as their
 * reference.
 */
#include "engine/crypto/md5.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "engine/crypto/hex.h"
#include "tests/support/test_support.h"

namespace quarle::engine {
namespace {

struct Md5Case {
  std::string input;
  std::string digest;
};

// The test suite of RFC 1321, appendix A.5.
const std::vector<Md5Case> kRfc1321 = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5, OneShotDigestsMatchTheRfc1321Suite) {
  for (const auto& c : kRfc1321) {
    EXPECT_EQ(Md5::ToHex(Md5::Of(c.input)), c.digest) << '"' << c.input << '"';
  }
}

TEST(Md5, IncrementalHashingInAnyChunkingGivesTheOneShotDigest) {
  // The last input has 80 bytes, more than one 64-byte MD5 block. Chunks of 63, 64 and 65 bytes
  // therefore end just before, on and just after the block boundary.
  const std::string& text = kRfc1321.back().input;
  for (std::size_t chunk : {1u, 3u, 63u, 64u, 65u}) {
    Md5 md5;
    for (std::size_t i = 0; i < text.size(); i += chunk) md5.Update(std::string_view(text).substr(i, chunk));
    EXPECT_EQ(Md5::ToHex(md5.Final()), kRfc1321.back().digest) << "chunk " << chunk;
  }
}

TEST(Md5, FinalStartsTheHasherOverForTheNextInput) {
  Md5 md5;
  md5.Update(std::string_view("message "));
  md5.Update(std::string_view("digest"));
  EXPECT_EQ(Md5::ToHex(md5.Final()), "f96b697d7cb7938d525a2f31aaf161d0");
  md5.Update(std::string_view("abc"));
  EXPECT_EQ(Md5::ToHex(md5.Final()), "900150983cd24fb0d6963f7d28e17f72");
  // With nothing added since the previous Final, the result is the digest of the empty input.
  EXPECT_EQ(Md5::ToHex(md5.Final()), "d41d8cd98f00b204e9800998ecf8427e");
}

TEST(Md5, FileDigestReadsFilesLargerThanOneChunkAndReportsTheSize) {
  quarle::testing::TempDir dir;
  // The fixed seed gives the same file content on each run.
  std::mt19937 rng(7);
  std::string content(1'300'000, '\0');  // two and a half read chunks
  for (char& c : content) c = static_cast<char>(rng());
  auto path = dir.Write("big.bin", content);
  std::uint64_t size = 0;
  EXPECT_EQ(Md5::OfFile(path, &size), Md5::Of(content));
  EXPECT_EQ(size, content.size());

  auto empty = dir.Write("empty.bin", "");
  // The size still holds 1300000 from the first file, so the zero expected below shows that it is
  // written for an empty file too.
  EXPECT_EQ(Md5::ToHex(Md5::OfFile(empty, &size)), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(size, 0u);
}

TEST(Md5, FileDigestOfAMissingFileThrowsAFileSystemError) {
  quarle::testing::TempDir dir;
  EXPECT_THROW(Md5::OfFile(dir.Path() / "absent.bin"), std::filesystem::filesystem_error);
}

TEST(Hex, ParsesBothCasesAndRejectsMalformedText) {
  EXPECT_EQ(Hex::Parse("00ff7Fa0"), (std::vector<std::uint8_t>{0x00, 0xff, 0x7f, 0xa0}));
  EXPECT_EQ(Hex::Lower(Hex::Parse("DEADbeef")), "deadbeef");
  EXPECT_TRUE(Hex::Parse("").empty());
  // An odd number of digits cannot form whole bytes; the next case has an even length but contains
  // a character that is not a hex digit.
  EXPECT_THROW(Hex::Parse("abc"), std::invalid_argument);
  EXPECT_THROW(Hex::Parse("0g"), std::invalid_argument);
}

}  // namespace
}  // namespace quarle::engine
