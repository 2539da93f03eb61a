// MD5Utils and ZipUtils called from hot-fix code, in both execution engines: every result is
// the C++ function's, arrays and UTF-8 text cross unchanged, and a failure arrives as the class
// library's exception type with the C++ error's text.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "build_settings.h"
#include "engine/clr/clr_error.h"
#include "engine/crypto/hex.h"
#include "hotfix/hot_fix_tasks.h"
#include "shell/mgr.h"
#include "tasks/tasks.h"
#include "tests/hotfix/hot_fix_test_support.h"
#include "update/md5_utils.h"
#include "update/zip_utils.h"

namespace quarle::testing {
namespace {

using engine::ClrValue;
using engine::Hex;
using Bytes = std::vector<std::uint8_t>;

// The managed fixture class whose methods the tests call by name, through Text for a string result
// and through Call for an object.
const char* kCases = "HotFix_Quarle.UtilityCases";

// The text of the error `body` throws, behind the managed type it must arrive as.
std::string Raised(const std::string& managedType, const std::function<void()>& body) {
  try {
    body();
    // A body that throws nothing yields this marker. The results test rejects it as an expected
    // value, so a native call that stops failing cannot quietly become the thing to match.
    return "no error";
  } catch (const std::exception& e) {
    // The layout must stay the same as the one Outcome builds from a ClrException, because the two
    // strings are compared whole.
    return managedType + ": " + e.what();
  }
}

// Parameterised by execution engine. Outcome folds success and failure into one string, so a
// single equality check covers a returned value, an exception's type and its message.
class HotFixUtilities : public HotFixEngineTest {
 protected:
  // The fixture method's text, or its exception as "Type: Message".
  std::string Outcome(const std::string& method, std::vector<ClrValue> args) {
    try {
      return Text(kCases, method, std::move(args));
    } catch (const engine::ClrException& e) {
      // Only the class library's exceptions become text. Another kind of C++ exception leaves
      // Outcome and fails the test instead of being compared.
      return e.TypeName() + ": " + e.Message();
    }
  }
};

// One row of the table: a label for failure traces, the fixture method with its arguments, and a
// function giving the text the C++ side produces. The function is called inside the loop, so what
// it does is reported under its row's label.
struct Case {
  const char* what;
  std::string method;
  std::vector<ClrValue> args;
  std::function<std::string()> native;
};

// Arrays are passed to the fixture and compared as hexadecimal text, and each expected value comes
// from calling the C++ function itself rather than from a stored constant.
TEST_P(HotFixUtilities, ResultsAndErrorsAreTheNativeFunctions) {
  // The length is given because the text starts with a zero byte, at which a plain literal would
  // end as an empty string. The ten bytes are 00, ff, a space and the seven letters of "payload".
  const std::string file = work.Write("plain.bin", std::string("\0\xff payload", 10)).string();
  const std::string missing = (work.Path() / "missing.bin").string();
  // Nine bytes, one more than a DES block of eight, so the cipher text needs a second block. The
  // leading 00 and ff would show an array cut at a zero or altered as text.
  const Bytes plain = Hex::Parse("00ff10203040506070");
  const std::int32_t key = 20260101, wrongKey = 31415926;
  const Bytes cipher = MD5Utils().EncryptDES(plain, key);
  const Bytes packed = ZipUtils::Compress(plain);
  // Two foreign bytes stand on each side of the stream. The range cases count bytes, not hex
  // digits: "aabb" is four digits but the offset is 2.
  const std::string around = "aabb" + Hex::Lower(packed) + "ccdd";
  // Two digits make a byte, so this drops the last three bytes. A stream of 20 bytes would keep 34
  // of its 40 digits.
  const std::string truncated = Hex::Lower(packed).substr(0, 2 * (packed.size() - 3));
  // Chosen so that this key plus the build's addend is 1234, a sum of four digits, whatever the
  // addend is. The file case further down passes 1234 itself.
  const std::int32_t shortKey = static_cast<std::int32_t>(1234 - build::kDesKeyAddend);
  // A C++ exception does not carry its managed type, so each failing row names the type the
  // binding must turn it into.
  const std::string kArgument = "System.ArgumentException", kCipher = "System.Security.Cryptography.CryptographicException",
                    kIO = "System.IO.IOException", kRange = "System.ArgumentOutOfRangeException";

  // The functions capture the locals above by reference, so the table must not outlive this test
  // body.
  const std::vector<Case> cases = {
      {"digest and size of a file", "MD5FileSized", {file},
       [&] {
         std::uint64_t size = 0;
         const std::string digest = MD5Utils::MD5File(file, size);
         return digest + " " + std::to_string(size);
       }},
      {"digest of a file", "MD5File", {file}, [&] { return MD5Utils::MD5File(file); }},
      {"digest of bytes", "MD5ByteFile", {Hex::Lower(plain)}, [&] { return MD5Utils::MD5ByteFile(plain); }},
      {"digest of UTF-8 text", "MD5", {"héllo 世界"}, [] { return MD5Utils::MD5("héllo 世界"); }},
      {"digest of the empty text", "MD5", {""}, [] { return MD5Utils::MD5(""); }},
      {"the initialisation vector", "RgbKey", {}, [] { return Hex::Lower(MD5Utils::rgbKey); }},
      {"encryption", "EncryptDES", {Hex::Lower(plain), key}, [&] { return Hex::Lower(cipher); }},
      {"encryption of nothing is one padding block", "EncryptDES", {"", key},
       [&] { return Hex::Lower(MD5Utils().EncryptDES({}, key)); }},
      {"decryption", "DecryptDES", {Hex::Lower(cipher), key}, [&] { return Hex::Lower(plain); }},
      {"a wrong key's padding", "DecryptDES", {Hex::Lower(cipher), wrongKey},
       [&] { return Raised(kCipher, [&] { MD5Utils().DecryptDES(cipher, wrongKey); }); }},
      {"a part block", "DecryptDES", {"0011", key},
       [&] { return Raised(kCipher, [&] { MD5Utils().DecryptDES({0, 0x11}, key); }); }},
      {"hot-fix code catches the cipher's error by type", "Caught", {"0011", key}, [] { return "cipher"; }},
      {"a key sum of four digits", "EncryptDES", {"00", shortKey},
       [&] { return Raised(kArgument, [&] { MD5Utils().EncryptDES({0}, shortKey); }); }},
      {"a file key of four digits", "EncryptDESFile", {file, file + ".des", 1234},
       [&] { return Raised(kArgument, [&] { MD5Utils::EncryptDESFile(file, file + ".des", 1234); }); }},
      {"a missing file to encrypt", "EncryptDESFile", {missing, file + ".des", key},
       [&] { return Raised(kIO, [&] { MD5Utils::EncryptDESFile(missing, file + ".des", key); }); }},
      {"a missing file to digest", "MD5File", {missing},
       [&] { return Raised(kIO, [&] { MD5Utils::MD5File(missing); }); }},
      {"compression", "Compress", {Hex::Lower(plain)}, [&] { return Hex::Lower(packed); }},
      {"decompression", "Decompress", {Hex::Lower(packed)}, [&] { return Hex::Lower(plain); }},
      {"decompression of a range", "DecompressRange", {around, 2, static_cast<std::int32_t>(packed.size())},
       [&] { return Hex::Lower(plain); }},
      {"a truncated stream", "Decompress", {truncated},
       [&] { return Raised(kIO, [&] { ZipUtils::Decompress(Hex::Parse(truncated)); }); }},
      {"a range past the end", "DecompressRange", {around, 2, 100},
       [&] { return Raised(kRange, [&] { ZipUtils::Decompress(Hex::Parse(around), 2, 100); }); }},
      {"an empty array", "EmptyIsKept", {}, [] { return "kept"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string expected = c.native();
    EXPECT_NE(expected, "no error");
    EXPECT_EQ(Outcome(c.method, c.args), expected);
  }
}

// The two sides write to separate files, so neither result can overwrite the other before they are
// compared.
TEST_P(HotFixUtilities, AFileEncryptedFromHotFixCodeHasTheNativeBytes) {
  const std::string in = work.Write("in.bin", std::string(70000, 'q')).string();
  const std::string managed = (work.Path() / "managed.des").string();
  const std::string native = (work.Path() / "native.des").string();
  // Must hold before the files are read: on failure Outcome gives the exception's text and there
  // may be no managed file to compare.
  ASSERT_EQ(Outcome("EncryptDESFile", {in, managed, 87654321}), "written");
  MD5Utils::EncryptDESFile(in, native, 87654321);
  EXPECT_EQ(ReadFile(managed), ReadFile(native));
}

// A wrong digest and a failed fetch both end as "differs"; the log line is what tells them apart.
// The missing file is paired with the real body's digest, so its result cannot be put down to a
// wrong digest.
TEST_P(HotFixUtilities, AFetchedBodyIsComparedWithTheDigestAndAFailedFetchIsLogged) {
  const std::string body = "fetched body";
  const std::string url = "file://" + work.Write("body.bin", body).string();
  const std::string missing = "file://" + (work.Path() / "missing.bin").string();
  const std::string digest = MD5Utils::MD5(body);
  const struct {
    const char* what;
    std::string url, md5, result;
    bool logged;
  } cases[] = {
      {"the body's digest", url, digest, "same", false},
      {"another digest", url, MD5Utils::MD5("other"), "differs", false},
      {"a missing file", missing, digest, "differs", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Without this, a line logged for an earlier row could satisfy or spoil the check of this one.
    log.Clear();
    int stops = 0;
    // CheckURL returns a managed task object, which is unwrapped and run by the task manager. The
    // callback receives the exception that ended it, or null, and null is expected even for the
    // missing file.
    Mgr::Task->Run(HotFixTasks::TaskOf(Call(kCases, "CheckURL", {c.url, c.md5}).AsObject()),
                   [&](std::exception_ptr e) {
                     ++stops;
                     EXPECT_FALSE(e) << ErrorOf(e);
                   });
    // The wait is bounded, and the result is asked for only once the task has stopped; before that
    // URLResult could hold an earlier row's answer.
    ASSERT_TRUE(StepUntil([&] { return stops > 0; }, 10));
    EXPECT_EQ(Text(kCases, "URLResult"), c.result);
    EXPECT_EQ(log.Contains(" URL:" + c.url), c.logged);
  }
}

// Without this line the parameterised tests above would not run; it repeats them for the engines
// BothEngines gives, labelled by EngineName.
INSTANTIATE_TEST_SUITE_P(Engines, HotFixUtilities, BothEngines(), EngineName);

}  // namespace
}  // namespace quarle::testing
