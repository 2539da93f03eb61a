// Signed resource lists against the loopback host, on a production channel of a build that
// has the publisher's key: a list whose signature verifies over the bytes received updates;
// a missing signature, one over other bytes, one by another key, a list changed after
// signing, and an older signed list are each refused with the reason, nothing downloaded and
// nothing stored changed; once the host serves a good list, the retry completes the update.

#include <gtest/gtest.h>

#include "engine/crypto/ed25519.h"
#include "shell/app_setting.h"
#include "tests/update/update_fixture.h"
#include "update/list_signature.h"
#include "update/ver_check_lang.h"

namespace quarle::testing {
namespace {

namespace fs = std::filesystem;

constexpr float kDt = 0.25f;
constexpr int kBudget = 200;

class SignedListTest : public UpdateTest {
 protected:
  void SetUp() override {
    UpdateTest::SetUp();
    ListSignature::SetRunKey(publisher.publicBase64);
  }
  void TearDown() override {
    ListSignature::SetRunKey(std::nullopt);
    UpdateTest::TearDown();
  }
  static std::string Signature(const engine::Ed25519::KeyPair& keys, const std::string& text) {
    const auto sig = engine::Ed25519::Sign(keys.privatePem,
                                           {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    return {sig.begin(), sig.end()};
  }
  // Signs the remote copy's list as `quarle pack --sign` does.
  void SignRemote(const engine::Ed25519::KeyPair& keys) {
    remote.Write("ABFiles.txt.sig", Signature(keys, ReadFile(remote.Path() / "ABFiles.txt")));
  }
  std::map<std::string, std::string> Stored() const {
    std::map<std::string, std::string> files;
    if (!fs::exists(PersistentDir())) return files;
    for (const auto& e : fs::recursive_directory_iterator(PersistentDir()))
      if (e.is_regular_file()) files[fs::relative(e.path(), PersistentDir()).string()] = ReadFile(e.path());
    return files;
  }

  engine::Ed25519::KeyPair publisher = engine::Ed25519::Generate();
  engine::Ed25519::KeyPair stranger = engine::Ed25519::Generate();
};

TEST_F(SignedListTest, OnlyAListItsPublisherSignedIsUsedAndTheRetryTakesAGoodOne) {
  struct Case {
    const char* what;
    std::function<void()> spoil;  // after a good signature was written
    const char* logged;
  };
  const Case cases[] = {
      {"a good signature", [] {}, ""},
      {"no signature", [this] { fs::remove(remote.Path() / "ABFiles.txt.sig"); }, ListSignature::kRefusal},
      {"a signature over other bytes",
       [this] { remote.Write("ABFiles.txt.sig", Signature(publisher, "5|other\n")); },
       ListSignature::kRefusal},
      {"a signature by another key", [this] { SignRemote(stranger); }, ListSignature::kRefusal},
      {"a list changed after signing",
       [this] {
         remote.Write("ABFiles.txt", ReadFile(remote.Path() / "ABFiles.txt") +
                                         "res/evil.brund3d|0123456789abcdef0123456789abcdef|3|False|5\n");
       },
       ListSignature::kRefusal},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PackPackage(Bundles(2), 4);
    const tools::PackResult newer = PackRemote(Bundles(2, 1), 5);
    const std::string good = ReadFile(remote.Path() / "ABFiles.txt");
    SignRemote(publisher);
    c.spoil();
    Serve("", true);
    WriteReply(Reply(5));
    StartPlayer(GameChannel::Google());
    ASSERT_TRUE(AppSetting::channel->isProduction());
    const auto before = Stored();
    const auto check = RunCheck();
    if (*c.logged == '\0') {
      ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
      EXPECT_TRUE(check->done) << check->error;
      ExpectStoredAsRemote(newer);
      EXPECT_EQ(server->Hits("/res/ABFiles.txt.sig"), 1);
      NextCase();
      continue;
    }
    ASSERT_TRUE(StepToDialog(check));
    EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
    EXPECT_TRUE(log.Contains("URL Error[" + server->ResUrl() + "ABFiles.txt]:" + c.logged)) << c.what;
    ExpectParked(check);
    EXPECT_EQ(TotalHits(newer.files), 0) << "nothing is downloaded from a refused list";
    EXPECT_EQ(Stored(), before) << "nothing stored changes";

    // The host is mended: the retry reads the list and its signature again and completes.
    remote.Write("ABFiles.txt", good);
    SignRemote(publisher);
    PressConfirm();
    ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
    EXPECT_TRUE(check->done) << check->error;
    ExpectStoredAsRemote(newer);
    NextCase();
  }
}

TEST_F(SignedListTest, AnOlderSignedListIsNotTakenOverTheStoredOne) {
  PackPackage(Bundles(2), 4);
  PackPersistent(Bundles(2, 2), 6);
  const tools::PackResult older = PackRemote(Bundles(2, 1), 5);
  SignRemote(publisher);
  Serve("", true);
  // The version reply is not signed: it may claim anything; the list's own header decides.
  WriteReply(Reply(7));
  StartPlayer(GameChannel::Google());
  const auto before = Stored();
  const auto check = RunCheck();
  ASSERT_TRUE(StepToDialog(check));
  EXPECT_EQ(DialogText(), VerCheckLang::Version_Platform_Error());
  EXPECT_TRUE(log.Contains("resource list version 5 is older than the stored version 6"))
      << "a replayed list";
  ExpectParked(check);
  EXPECT_EQ(TotalHits(older.files), 0);
  EXPECT_EQ(Stored(), before);
}

TEST_F(SignedListTest, ADevelopmentChannelAndABuildWithoutAKeyTakeUnsignedLists) {
  for (const bool keyed : {true, false}) {
    SCOPED_TRACE(keyed ? "development channel" : "no key");
    if (!keyed) ListSignature::SetRunKey(std::nullopt);
    PackPackage(Bundles(2), 4);
    const tools::PackResult newer = PackRemote(Bundles(2, 1), 5);
    Serve("", true);
    WriteReply(Reply(5));
    if (keyed)
      StartPlayer();  // the development channel Test001
    else
      StartPlayer(GameChannel::Google());
    const auto check = RunCheck();
    ASSERT_TRUE(StepUntil([&] { return check->ended(); }, kBudget, kDt));
    EXPECT_TRUE(check->done) << check->error;
    ExpectStoredAsRemote(newer);
    EXPECT_EQ(server->Hits("/res/ABFiles.txt.sig"), 0);
    NextCase();
  }
}

}  // namespace
}  // namespace quarle::testing
