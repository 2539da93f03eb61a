/*
 * Checks the DES-CBC side of MD5Utils against direct DesCbc::Encrypt calls. The byte-array calls
 * take their key text from the key argument plus a build-time addend, while the file call uses its
 * argument as it stands. KeyForSum cancels the addend, so a test can name the sum it wants and
 * compare with the same eight key characters and the shared vector kIv. Later cases cover rejected
 * keys and ciphertext, and what a failed file encryption leaves on disk.
 */
#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/crypto/des_cbc.h"
#include "engine/crypto/hex.h"
#include "tests/support/test_support.h"
#include "update/md5_utils.h"

namespace quarle {
namespace {

using Bytes = std::vector<std::uint8_t>;
using engine::DesCbc;

// Copies the view's full length, so a NUL is kept only if the caller builds the view with an
// explicit length; a plain literal ends at its first NUL.
Bytes B(std::string_view text) { return Bytes(text.begin(), text.end()); }

// mt19937 gives the same sequence for the same seed on every platform, so a failing case repeats
// with identical bytes.
Bytes Random(std::size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  Bytes bytes(n);
  for (auto& b : bytes) b = static_cast<std::uint8_t>(rng());
  return bytes;
}

// The `key` argument whose sum with the addend is `sum` (for sums that do not wrap).
std::int32_t KeyForSum(std::int64_t sum) { return static_cast<std::int32_t>(sum - build::kDesKeyAddend); }

const Bytes kIv(MD5Utils::rgbKey.begin(), MD5Utils::rgbKey.end());

TEST(MD5UtilsDes, TheInitialisationVectorIsTheBuildSetting) {
  EXPECT_EQ(kIv, engine::Hex::Parse(build::kDesIvHex));
}

TEST(MD5UtilsDes, TheKeyIsTheFirstEightCharactersOfTheSumWithTheAddend) {
  MD5Utils utils;
  Bytes plain = B("resource list");
  // 123456789 → "12345678"; any sum with the same first eight characters gives that key.
  Bytes expected = DesCbc::Encrypt(plain, B("12345678"), kIv);
  EXPECT_EQ(utils.EncryptDES(plain, KeyForSum(123456789)), expected);
  EXPECT_EQ(utils.EncryptDES(plain, KeyForSum(123456780)), expected);
  EXPECT_EQ(utils.EncryptDES(plain, KeyForSum(12345678)), expected);
  // This sum gives "12345677". '7' is 0x37 and '8' is 0x38, which differ above the low bit, so the
  // key really is another one.
  EXPECT_NE(utils.EncryptDES(plain, KeyForSum(123456770)), expected);
  // DES ignores the low bit of every key byte, so "12345679" would be the same key as "12345678".
  EXPECT_EQ(utils.EncryptDES(plain, KeyForSum(123456790)), expected);
  // A negative sum keeps its sign as the first character.
  EXPECT_EQ(utils.EncryptDES(plain, KeyForSum(-1234567)), DesCbc::Encrypt(plain, B("-1234567"), kIv));
}

// Padding is added even when no data needs it: zero bytes become one block of eight padding bytes,
// and decryption strips the whole block again.
TEST(MD5UtilsDes, EmptyInputEncryptsToOnePaddingBlockAndBack) {
  MD5Utils utils;
  std::int32_t key = KeyForSum(55555555);
  Bytes block = utils.EncryptDES({}, key);
  EXPECT_EQ(block.size(), 8u);
  EXPECT_TRUE(utils.DecryptDES(block, key).empty());
}

TEST(MD5UtilsDes, ArraysLargerThanOneChunkRoundTrip) {
  MD5Utils utils;
  // 1,048,579 bytes cross two 512 KiB boundaries and leave a tail of 3. The chaining value must
  // carry across chunks, and the 5 padding bytes may come only at the very end.
  Bytes plain = Random(524288 * 2 + 3, 11);
  std::int32_t key = KeyForSum(98765432);
  Bytes cipher = utils.EncryptDES(plain, key);
  EXPECT_EQ(cipher, DesCbc::Encrypt(plain, B("98765432"), kIv));
  EXPECT_EQ(utils.DecryptDES(cipher, key), plain);
}

TEST(MD5UtilsDes, SumsThatOverflowWrapLikeUncheckedIntAddition) {
  MD5Utils utils;
  Bytes plain = B("wrap");
  // With a positive addend the third key's sum is exactly 2^31, one past INT32_MAX; it wraps to
  // -2147483648 and the key text becomes "-2147483".
  for (std::int32_t key : {INT32_MAX, INT32_MIN, INT32_MAX - build::kDesKeyAddend + 1}) {
    // The sum is formed in 64 bits and 2^32 is taken off only above INT32_MAX, so this expectation
    // holds for a positive addend.
    auto wrapped = static_cast<std::int32_t>(
        static_cast<std::int64_t>(key) + build::kDesKeyAddend -
        (static_cast<std::int64_t>(key) + build::kDesKeyAddend > INT32_MAX ? (std::int64_t{1} << 32) : 0));
    std::string text = std::to_string(wrapped);
    // substr would quietly return fewer than eight characters for a shorter text, so the length is
    // settled first.
    ASSERT_GE(text.size(), 8u) << key;
    EXPECT_EQ(utils.EncryptDES(plain, key), DesCbc::Encrypt(plain, B(text.substr(0, 8)), kIv)) << key;
  }
}

TEST(MD5UtilsDes, AShortKeyTextIsAnArgumentError) {
  MD5Utils utils;
  // The longest of these texts have seven characters, one too few; in -123456 the sign counts as
  // one.
  for (std::int64_t sum : {0, 7, 1234567, -123456}) {
    EXPECT_THROW(utils.EncryptDES(B("x"), KeyForSum(sum)), std::invalid_argument) << sum;
    // Eight zero bytes form a whole block, so the key is what gets rejected here and not the input
    // length.
    EXPECT_THROW(utils.DecryptDES(Bytes(8, 0), KeyForSum(sum)), std::invalid_argument) << sum;
  }
}

TEST(MD5UtilsDes, DecryptionRejectsPartialBlocksAndWrongKeys) {
  MD5Utils utils;
  // Seven bytes pad to a single block of eight; dropping one byte below leaves a partial block.
  Bytes cipher = utils.EncryptDES(B("seven b"), KeyForSum(11111111));
  EXPECT_THROW(utils.DecryptDES(Bytes(cipher.begin(), cipher.begin() + 7), KeyForSum(11111111)),
               std::runtime_error);
  // The last block of "ABCDEFG\0" + padding, without the padding block, ends in 0x00.
  Bytes unpadded = utils.EncryptDES(B(std::string_view("ABCDEFG\0", 8)), KeyForSum(11111111));
  EXPECT_THROW(utils.DecryptDES(Bytes(unpadded.begin(), unpadded.begin() + 8), KeyForSum(11111111)),
               std::runtime_error);
}

TEST(MD5UtilsDes, FileEncryptionUsesTheKeyWithoutTheAddend) {
  quarle::testing::TempDir dir;
  Bytes plain = Random(524288 + 100, 5);
  auto in = dir.Write("plain.bin", std::string(plain.begin(), plain.end()));
  // A longer old file at the output path is replaced, not overwritten in place.
  auto out = dir.Write("cipher.bin", std::string(3 * 524288, 'x'));

  MD5Utils::EncryptDESFile(in.string(), out.string(), 87654321);
  std::string written = quarle::testing::ReadFile(out);
  Bytes cipher(written.begin(), written.end());
  EXPECT_EQ(cipher, DesCbc::Encrypt(plain, B("87654321"), kIv));
  // The byte-array decryption opens it with a key whose sum has the same first characters.
  EXPECT_EQ(MD5Utils().DecryptDES(cipher, KeyForSum(87654321)), plain);
}

TEST(MD5UtilsDes, FileEncryptionOfAnEmptyFileWritesOnePaddingBlock) {
  quarle::testing::TempDir dir;
  auto in = dir.Write("empty.bin", "");
  auto out = dir.Path() / "empty.des";
  // 10000000 is the smallest positive key with the eight digits needed.
  MD5Utils::EncryptDESFile(in.string(), out.string(), 10000000);
  EXPECT_EQ(std::filesystem::file_size(out), 8u);
}

TEST(MD5UtilsDes, FileEncryptionChecksTheKeyBeforeTouchingAnyFile) {
  quarle::testing::TempDir dir;
  auto in = dir.Write("plain.bin", "data");
  auto out = dir.Path() / "out.bin";
  EXPECT_THROW(MD5Utils::EncryptDESFile(in.string(), out.string(), 1234567), std::invalid_argument);
  // Both the key and the input are bad here; invalid_argument instead of filesystem_error shows
  // that the key is checked first.
  EXPECT_THROW(MD5Utils::EncryptDESFile((dir.Path() / "absent").string(), out.string(), 42),
               std::invalid_argument);
  EXPECT_FALSE(std::filesystem::exists(out));
}

TEST(MD5UtilsDes, FileEncryptionOfAMissingInputFailsAndLeavesTheOutputAlone) {
  quarle::testing::TempDir dir;
  auto out = dir.Write("out.bin", "previous");
  // The key is valid, so the missing input is what fails, and it must do so before the old output
  // is truncated.
  EXPECT_THROW(MD5Utils::EncryptDESFile((dir.Path() / "absent").string(), out.string(), 12345678),
               std::filesystem::filesystem_error);
  EXPECT_EQ(quarle::testing::ReadFile(out), "previous");
}

TEST(MD5UtilsDes, FileEncryptionOfAnUnreadableInputLeavesTheOutputAsItWas) {
  // A folder opens like a file and fails at the first read, after the output was opened.
  quarle::testing::TempDir dir;
  auto out = dir.Write("out.bin", "previous");
  std::filesystem::create_directories(dir.Path() / "folder");
  EXPECT_THROW(MD5Utils::EncryptDESFile((dir.Path() / "folder").string(), out.string(), 12345678),
               std::filesystem::filesystem_error);
  EXPECT_EQ(quarle::testing::ReadFile(out), "previous");
  // The two entries are out.bin and folder; a leftover temporary file would make three.
  EXPECT_EQ(
      std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
      2)
      << "nothing is left beside the output";
}

TEST(MD5UtilsDes, FileEncryptionRefusesToWriteOverItsOwnInput) {
  quarle::testing::TempDir dir;
  auto in = dir.Write("data.bin", "keep me");
  // The extra "." makes the two path strings differ, so comparing them as text would not reveal
  // that they name the same file.
  auto alias = dir.Path() / "." / "data.bin";
  EXPECT_THROW(MD5Utils::EncryptDESFile(in.string(), alias.string(), 12345678), std::invalid_argument);
  EXPECT_EQ(quarle::testing::ReadFile(in), "keep me");
}

}  // namespace
}  // namespace quarle
