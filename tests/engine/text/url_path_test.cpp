// Paths in URLs: every byte a URL would read otherwise is escaped, segment by segment, and
// comes back unchanged.

#include "engine/text/url_path.h"

#include <gtest/gtest.h>

namespace quarle::engine {
namespace {

TEST(UrlPathTest, SegmentsAreEscapedWhereAUrlWouldReadThemOtherwiseAndComeBackUnchanged) {
  const struct {
    std::string path;
    std::string encoded;
  } cases[] = {
      {"res/b00.brund3d", "res/b00.brund3d"},
      {"/data/My Game #1/Android/", "/data/My%20Game%20%231/Android/"},
      {"ui/100%?.brund3d", "ui/100%25%3F.brund3d"},
      {"a+b&c=d;e", "a%2Bb%26c%3Dd%3Be"},
      {"数据/x", "%E6%95%B0%E6%8D%AE/x"},
      {"~user/-_.", "~user/-_."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(UrlPath::Encode(c.path), c.encoded);
    EXPECT_EQ(UrlPath::Decode(c.encoded), c.path);
  }
  EXPECT_EQ(UrlPath::FileUrl("/data/a b/"), "file:///data/a%20b/");
  // Broken escapes, and one that stands for a NUL, name no file.
  for (const char* broken : {"a%2", "a%zz", "%", "a%00b"})
    EXPECT_EQ(UrlPath::Decode(broken), std::nullopt) << broken;
}

}  // namespace
}  // namespace quarle::engine
