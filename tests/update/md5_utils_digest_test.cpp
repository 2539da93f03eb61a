// The digests of MD5Utils: texts, byte arrays and files as 32 lower-case hexadecimal digits,
// the size a file digest reports, and MD5FileURL against the resource host, its failures
// logged with the URL.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/update/update_fixture.h"
#include "update/md5_utils.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

// Reference digests (RFC 1321 test suite and `printf '%s' … | md5sum`).
const struct {
  // Also used as the stem of the file written for the case, so it must be a valid file name.
  const char* name;
  // A std::string and not a char pointer, so that the case with an inner NUL keeps all three of
  // its bytes.
  std::string text;
  const char* md5;
} kDigests[] = {
    {"zero bytes", "", "d41d8cd98f00b204e9800998ecf8427e"},
    {"one letter", "a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"the alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"eighty digits", "12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
    {"UTF-8 text", "热更完成", "45c5ace2e770ed852a902283bec7cff2"},
    {"a NUL inside", std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
};

TEST(MD5UtilsDigestTest, TextBytesAndFilesGiveTheSameLowerCaseDigest) {
  TempDir dir;
  for (const auto& d : kDigests) {
    SCOPED_TRACE(d.name);
    EXPECT_EQ(MD5Utils::MD5(d.text), d.md5);
    EXPECT_EQ(MD5Utils::MD5ByteFile(std::vector<std::uint8_t>(d.text.begin(), d.text.end())), d.md5);
    const fs::path file = dir.Write(std::string(d.name) + ".bin", d.text);
    // Starts at a wrong value so that the empty file proves the size is really set to 0.
    std::uint64_t size = 12345;
    EXPECT_EQ(MD5Utils::MD5File(file.string(), size), d.md5);
    EXPECT_EQ(size, d.text.size());
    EXPECT_EQ(MD5Utils::MD5File(file.string()), d.md5);
  }
}

TEST(MD5UtilsDigestTest, AFileLargerThanAReadChunkIsHashedWhole) {
  TempDir dir;
  std::string big(3 * 1024 * 1024 + 17, '\0');
  // i * 7 alone repeats every 256 bytes; i / 4096 shifts the pattern by one on each 4 KiB page, so
  // byte 0 is 0 and byte 4096 is 1.
  for (std::size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  const fs::path file = dir.Write("big.bin", big);
  std::uint64_t size = 0;
  // The in-memory digest serves as the reference; the known digests above vouch for it on short
  // texts.
  EXPECT_EQ(MD5Utils::MD5File(file.string(), size), MD5Utils::MD5(big));
  EXPECT_EQ(size, big.size());
}

TEST(MD5UtilsDigestTest, AFileThatCannotBeReadThrows) {
  TempDir dir;
  std::uint64_t size = 0;
  EXPECT_THROW(MD5Utils::MD5File((dir.Path() / "missing.bin").string(), size), fs::filesystem_error);
  // A folder may open and fail only when read, so a read error must throw too and not pass as the
  // digest of zero bytes.
  EXPECT_THROW(MD5Utils::MD5File(dir.Str()), fs::filesystem_error) << "a folder is no file";
}

// Adds nothing to the fixture; it only gives these tests a suite name of their own.
class MD5FileURLTest : public UpdateTest {};

TEST_F(MD5FileURLTest, TellsWhetherTheFetchedBodyHasTheDigestAndLogsAFailedFetch) {
  remote.Write("a.bin", "abc");
  // Each request for down.bin is answered with 503, while missing.bin gets its 404 because it is
  // never written to the remote folder.
  Serve("/res/down.bin * status 503");
  StartPlayer();
  const struct {
    const char* name;
    std::string path;
    std::string md5;
    bool equal;
    std::string logged;  // "" when nothing is logged
  } cases[] = {
      {"the listed digest", "a.bin", "900150983cd24fb0d6963f7d28e17f72", true, ""},
      {"another digest", "a.bin", "d41d8cd98f00b204e9800998ecf8427e", false, ""},
      {"the digest in capitals: ordinal", "a.bin", "900150983CD24FB0D6963F7D28E17F72", false, ""},
      {"a missing file", "missing.bin", "900150983cd24fb0d6963f7d28e17f72", false, "404"},
      {"an unavailable host", "down.bin", "900150983cd24fb0d6963f7d28e17f72", false, "503"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Errors are counted per case, so lines from the case before must not remain.
    log.Clear();
    const std::string url = server->ResUrl() + c.path;
    // The lambda holds url and c by reference; both outlive the wait below, which runs in the same
    // loop pass.
    const auto equal = Run([&] { return MD5Utils::MD5FileURL(url, c.md5); });
    ASSERT_TRUE(StepUntil([&] { return equal->ended(); }, 10));
    ASSERT_TRUE(equal->done) << equal->error;
    // A failed fetch also completes normally with false; the error log is what tells it from a
    // digest mismatch, which logs no error.
    EXPECT_EQ(equal->value, c.equal);
    const std::vector<std::string> errors = log.Lines(engine::LogType::Error);
    if (c.logged.empty()) {
      EXPECT_TRUE(errors.empty());
    } else {
      // Stops the test unless there is exactly one line, so errors[0] below exists.
      ASSERT_EQ(errors.size(), 1u);
      EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
      EXPECT_NE(errors[0].find(" URL:" + url), std::string::npos) << errors[0];
    }
  }
}

}  // namespace
}  // namespace quarle::testing
