// A body written to a part file as it arrives: a whole download, a part continued with Range
// where the host agrees, and a part started over (or emptied) where it does not.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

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
  const struct {
    const char* name;
    std::string path;
    std::string inPart;      // what the part holds before the request
    std::string validator;   // what the last attempt's host said
    std::string rangeSent;   // "" when no Range may be sent
    std::string ifRangeSent;
    long code;
    std::string error;
    std::string partAfter;   // the part's bytes afterwards
  } cases[] = {
      {"a whole download", "/ranged", "", "", "", "", 200, "", body},
      {"a part continued from its end", "/ranged", body.substr(0, 5000), "\"v1\"", "bytes=5000-", "\"v1\"", 206,
       "", body},
      {"a part of a file the host has changed since", "/ranged", junk, "\"v0\"", "bytes=5000-", "\"v0\"", 200, "",
       body},
      {"a host without a validator: Range alone", "/ranged", body.substr(0, 5000), "", "bytes=5000-", "", 206, "",
       body},
      {"a host that ignores Range", "/ignores-range", junk, "\"v1\"", "bytes=5000-", "\"v1\"", 200, "", body},
      // The host's file is shorter than the part: the part cannot be of it and is emptied.
      {"a part as long as the host's file", "/ranged", body, "\"v1\"", "bytes=20000-", "\"v1\"", 416,
       "HTTP/1.1 416 Range Not Satisfiable", ""},
      // An error page never reaches the part.
      {"an error page", "/status/404", body.substr(0, 5000), "\"v1\"", "", "", 404, "HTTP/1.1 404 Not Found",
       body.substr(0, 5000)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const fs::path part = dir.Path() / "b.brund3d.part";
    BodyFile file;
    file.path = part;
    file.key = "listed-digest";
    if (!c.inPart.empty()) {
      dir.Write("b.brund3d.part", c.inPart);
      file.offset = c.inPart.size();
      file.validator = c.validator;
    }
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
    BodyFile file;
    file.path = path;
    file.key = "the-key";
    return file;
  };
  auto whole = WebRequest::Get(Url("/ranged"));
  whole->SetBodyFile(fileAt(part));
  SendAndWait(whole);
  EXPECT_EQ(whole->error(), "");
  const auto info = BodyFile::ReadInfo(part);
  ASSERT_TRUE(info.has_value());
  EXPECT_EQ(info->key, "the-key");
  EXPECT_EQ(info->validator, "\"v1\"");

  // A part in a folder that does not exist: the request fails with the file's error.
  const fs::path nowhere = dir.Path() / "missing" / "b.part";
  auto unwritable = WebRequest::Get(Url("/ranged"));
  unwritable->SetBodyFile(fileAt(nowhere));
  SendAndWait(unwritable);
  const std::string expected = "cannot write " + nowhere.string() + ": No such file or directory";
  EXPECT_EQ(unwritable->fileError(), expected);
  EXPECT_EQ(unwritable->error(), expected);
  EXPECT_FALSE(fs::exists(nowhere));
}

}  // namespace
}  // namespace quarle::engine::testing
