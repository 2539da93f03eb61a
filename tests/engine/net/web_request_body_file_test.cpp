// A body written to a part file as it arrives: a whole download, a part continued with Range
// where the host agrees, and a part started over (or emptied) where it does not.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>

#include "engine/net/body_file.h"
#include "engine/net/web_request.h"
#include "tests/engine/net/web_test_fixture.h"
#include "tests/support/test_support.h"

namespace quarle::engine::testing {
namespace {

namespace fs = std::filesystem;
using quarle::testing::ReadFile;
using quarle::testing::TempDir;

TEST_F(WebRequestTest, ABodyFileIsContinuedWithRangeOnlyWhereTheHostAgreesAndEndsAsTheWholeFile) {
  const std::string& body = RangedBody();
  const std::string junk(5000, 'j');
  // Parts of this size or more are fetched again whole.
  constexpr std::size_t kLimit = 400000;
  const struct {
    const char* name;
    std::string path;
    std::string inPart;     // what the part holds before the request
    std::string key;        // what its info file says it is of ("" for no info file)
    std::string validator;  // and what the last attempt's host called it
    std::string rangeSent;  // "" when no Range may be sent
    std::string ifRangeSent;
    long code;
    std::string error;
    std::string partAfter;  // the part's bytes afterwards
  } cases[] = {
      {"a whole download", "/ranged", "", "", "", "", "", 200, "", body},
      {"a part continued from its end", "/ranged", body.substr(0, 5000), "k", "\"v1\"", "bytes=5000-",
       "\"v1\"", 206, "", body},
      {"a part of a file the host has changed since", "/ranged", junk, "k", "\"v0\"", "bytes=5000-", "\"v0\"",
       200, "", body},
      {"a host without a validator: Range alone", "/ranged", body.substr(0, 5000), "k", "", "bytes=5000-", "",
       206, "", body},
      {"a host that ignores Range", "/ignores-range", junk, "k", "\"v1\"", "bytes=5000-", "\"v1\"", 200, "",
       body},
      // What the part is of is not known, or it is of something else: it is fetched whole.
      {"a part without its info file", "/ranged", body.substr(0, 5000), "", "", "", "", 200, "", body},
      {"a part of another key", "/ranged", junk, "other", "\"v1\"", "", "", 200, "", body},
      {"a part as long as its limit", "/ranged", std::string(kLimit, 'x'), "k", "\"v1\"", "", "", 200, "",
       body},
      // The host's file is shorter than the part: the part cannot be of it and is emptied.
      {"a part longer than the host's file", "/ranged", body + "more", "k", "\"v1\"", "bytes=300004-",
       "\"v1\"", 416, "HTTP/1.1 416 Range Not Satisfiable", ""},
      // An error page never reaches the part.
      {"an error page", "/status/404", body.substr(0, 5000), "k", "\"v1\"", "", "", 404,
       "HTTP/1.1 404 Not Found", body.substr(0, 5000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path part = dir.Path() / "b.brund3d.part";
    BodyFile file{part, std::string("k"), kLimit};
    if (!c.inPart.empty()) dir.Write("b.brund3d.part", c.inPart);
    if (!c.key.empty()) BodyFile::WriteInfo(part, {c.key, c.validator});
    auto request = WebRequest::Get(Url(c.path));
    request->SetBodyFile(std::move(file));
    SendAndWait(request);

    EXPECT_EQ(request->responseCode(), c.code);
    EXPECT_EQ(request->error(), c.error);
    const std::string after = ReadFile(part);
    EXPECT_EQ(after.size(), c.partAfter.size());
    EXPECT_TRUE(after == c.partAfter) << "the part holds other bytes";
    if (c.path != "/status/404") {
      EXPECT_EQ(RangeHeadersSeen(), std::make_pair(c.rangeSent, c.ifRangeSent));
    }
    if (c.error.empty()) {
      EXPECT_TRUE(request->bodyInFile());
      EXPECT_TRUE(request->data().empty()) << "the body went to the file only";
      EXPECT_EQ(request->downloadedBytes(), body.size());
      EXPECT_EQ(request->expectedLength(), static_cast<std::int64_t>(body.size()));
    }
  }
}

TEST_F(WebRequestTest, ABodyFileRemembersWhatItIsOfAndFailsAsAStorageFaultWhenItCannotBeWritten) {
  TempDir dir;
  // A whole body: the info file says what the part is of and what the host called it.
  const fs::path part = dir.Path() / "a.part";
  const auto fileAt = [](const fs::path& path) {
    return BodyFile{path, std::string("the-key"), std::numeric_limits<std::uint64_t>::max()};
  };
  auto whole = WebRequest::Get(Url("/ranged"));
  whole->SetBodyFile(fileAt(part));
  SendAndWait(whole);
  EXPECT_EQ(whole->error(), "");
  const auto info = BodyFile::ReadInfo(part);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->key, "the-key");
  EXPECT_EQ(info->validator, "\"v1\"");

  // A small whole body is kept in memory for its owner to store; no part is made for it.
  const fs::path small = dir.Path() / "small.part";
  auto hello = WebRequest::Get(Url("/hello"));
  hello->SetBodyFile(fileAt(small));
  SendAndWait(hello);
  EXPECT_EQ(hello->error(), "");
  EXPECT_FALSE(hello->bodyInFile());
  EXPECT_EQ(hello->text(), "hello world");
  EXPECT_FALSE(fs::exists(small));

  // A part whose folder cannot be made (a file stands there): the request fails with the
  // file's error before anything is asked of the host.
  dir.Write("blocked", "a file");
  const fs::path nowhere = dir.Path() / "blocked" / "b.part";
  auto unwritable = WebRequest::Get(Url("/ranged"));
  unwritable->SetBodyFile(fileAt(nowhere));
  SendAndWait(unwritable);
  const std::string expected = "cannot write " + nowhere.string() + ": ";
  EXPECT_EQ(unwritable->fileError().rfind(expected, 0), 0u) << unwritable->fileError();
  EXPECT_EQ(unwritable->error(), unwritable->fileError());
  EXPECT_EQ(unwritable->responseCode(), 0) << "nothing was asked of the host";
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
}  // namespace quarle::engine::testing
