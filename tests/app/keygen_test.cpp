// `quarle keygen DIR` makes a key pair whose private half only its owner reads, whose public
// half is the base64 text the build takes, and never overwrites a key already there.

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/crypto/ed25519.h"
#include "tests/app/quarle_process.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

TEST(KeygenTest, MakesAPairOnceWithAnOwnerOnlyPrivateKey) {
  quarle::testing::TempDir dir;
  const std::string keys = dir.Str() + "/keys";
  const auto made = quarle::testing::RunQuarle("keygen " + keys);
  ASSERT_EQ(made.status, 0) << made.output;
  const std::string pem = quarle::testing::ReadFile(keys + "/update-signing.pem");
  std::string pub = quarle::testing::ReadFile(keys + "/update-signing.pub");
  ASSERT_FALSE(pub.empty());
  pub.pop_back();  // the line feed
  EXPECT_EQ(engine::Ed25519::PublicBase64Of(pem), pub);
  EXPECT_NE(made.output.find("-DQUARLE_UPDATE_PUBLIC_KEY=" + pub), std::string::npos) << made.output;
  EXPECT_EQ(made.output.find("PRIVATE KEY"), std::string::npos) << "the private key is never printed";
  struct stat st {};
  ASSERT_EQ(::stat((keys + "/update-signing.pem").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  const auto again = quarle::testing::RunQuarle("keygen " + keys);
  EXPECT_EQ(again.status, 1);
  EXPECT_NE(again.output.find("holds a key already"), std::string::npos) << again.output;
  EXPECT_EQ(quarle::testing::ReadFile(keys + "/update-signing.pem"), pem);
  EXPECT_EQ(quarle::testing::RunQuarle("keygen").status, 2);
  EXPECT_EQ(quarle::testing::RunQuarle("keygen --help").status, 0);
}

}  // namespace
}  // namespace quarle
