// The resource list ABFiles.txt: both line forms and what the reader's copy gives a short
// line, the lines that are skipped, numbers and flags with white space around them, every
// way a list is refused (paths that would leave the resource root among them), and the
// five-field form written back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "update/ab_res_info.h"

namespace quarle {
namespace {

// The tests give list text to ABResInfo and compare what it holds with tables of expected entries
// or error fragments. Whole lists go through the constructor, whose flag says whether the package
// copy is being read, and single lines through setFileInfo. ToText turns a list back into text for
// the round trip. A refusal is expected as an ABResError thrown while reading.
constexpr const char* kMd5 = "0123456789abcdef0123456789abcdef";

// Mirrors the fields of a list entry with memberwise equality, so whole vectors compare in one
// assertion, order included.
struct Entry {
  std::string File;
  std::string MD5;
  std::uint64_t Size;
  bool isStreaming;
  std::int32_t Version;
  bool operator==(const Entry&) const = default;
};

std::vector<Entry> EntriesOf(const ABResInfo& list) {
  std::vector<Entry> entries;
  for (const ABResFile& f : list.Files())
    entries.push_back({f.File, f.MD5, f.Size, f.isStreaming, f.Version});
  return entries;
}

// Lets GoogleTest print entries readably when a comparison fails. It stands in the namespace of
// Entry so that argument-dependent lookup finds it.
std::ostream& operator<<(std::ostream& out, const Entry& e) {
  return out << e.File << "|" << e.MD5 << "|" << e.Size << "|" << e.isStreaming << "|" << e.Version;
}

struct ReadCase {
  const char* name;
  std::string text;
  // The flag the reader is given, not an expected result; the expected flags stand in the entries.
  bool isStreaming;
  std::int32_t version;
  std::string versionData;
  std::vector<Entry> entries;
};

// A std::string, so that the literals around it can be joined with +. It must stay above the
// tables that use it, because these globals are initialised in the order they are written.
const std::string M = kMd5;

// The reader's flag and the header version matter to lines read in the three-field form: with
// header 7 such a line gives true and 7 under a true flag, but false and 0 under a false one. The
// size 18446744073709551615 is 2^64 - 1, the largest that fits.
const std::vector<ReadCase> kReadCases = {
    {"a three-field line of the package copy is streaming and takes the header's version",
     "7|1.0.3\nui/login.brund3d|" + M + "|20480\n",
     true,
     7,
     "1.0.3",
     {{"ui/login.brund3d", M, 20480, true, 7}}},
    {"the same line of the persistent or remote copy is not streaming and has version 0",
     "7|1.0.3\nui/login.brund3d|" + M + "|20480\n",
     false,
     7,
     "1.0.3",
     {{"ui/login.brund3d", M, 20480, false, 0}}},
    {"a five-field line keeps its own flag and version in the package copy",
     "7|d\na|" + M + "|1|False|37\nb|" + M + "|2|true|3\n",
     true,
     7,
     "d",
     {{"a", M, 1, false, 37}, {"b", M, 2, true, 3}}},
    {"a five-field line keeps its own flag and version in the remote copy",
     "7|d\nb|" + M + "|2|TRUE|3",
     false,
     7,
     "d",
     {{"b", M, 2, true, 3}}},
    {"a four-field line is read as a three-field one",
     "7|d\na|" + M + "|5|False\n",
     true,
     7,
     "d",
     {{"a", M, 5, true, 7}}},
    {"a line of more than five fields is read as a three-field one",
     "7|d\na|" + M + "|5|False|9|x\n",
     true,
     7,
     "d",
     {{"a", M, 5, true, 7}}},
    {"lines of fewer than three fields are skipped, the empty last one too",
     "7|d\n\na|" + M + "\nb|" + M + "|4\n\n",
     false,
     7,
     "d",
     {{"b", M, 4, false, 0}}},
    {"a carriage return stays part of the last field but a number or flag may carry it",
     "7|d\r\na|" + M + "|5\r\nb|" + M + "|6|True|8\r\n",
     false,
     7,
     "d\r",
     {{"a", M, 5, false, 0}, {"b", M, 6, true, 8}}},
    {"numbers and flags accept white space around them; names and digests are not trimmed",
     " 7\t|d \n a | " + M + " | 5 | True |  37 \n",
     false,
     7,
     "d ",
     {{" a ", " " + M + " ", 5, true, 37}}},
    {"header fields after the second are ignored", "-3|d|more|fields\n", false, -3, "d", {}},
    {"a header alone is an empty list", "0|", true, 0, "", {}},
    {"sizes are 64-bit",
     "1|d\nbig|" + M + "|18446744073709551615\n",
     false,
     1,
     "d",
     {{"big", M, 18446744073709551615ull, false, 0}}},
    {"entries keep the order of the list, sub-folders included",
     "2|d\nz/y.brund3d|" + M + "|1\na/b/c.brund3d|" + M + "|2\n",
     true,
     2,
     "d",
     {{"z/y.brund3d", M, 1, true, 2}, {"a/b/c.brund3d", M, 2, true, 2}}},
};

TEST(ResourceListTest, ReadsEveryLineFormAsTheReadersCopyGivesIt) {
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.name);
    ABResInfo list(c.text, c.isStreaming);
    EXPECT_EQ(list.Version, c.version);
    EXPECT_EQ(list.VersionData, c.versionData);
    EXPECT_EQ(EntriesOf(list), c.entries);
    for (const Entry& e : c.entries) {
      // Lookup goes by the exact name, so the entry " a " is found with its spaces.
      ASSERT_NE(list.Find(e.File), nullptr) << e.File;
      EXPECT_EQ(list.Find(e.File)->Size, e.Size);
    }
  }
}

struct RefusedCase {
  const char* name;
  std::string text;
  std::string message;  // a fragment of the error
};

const std::vector<RefusedCase> kRefusedCases = {
    {"a header without a bar", "7\na|" + M + "|1\n", "line 1: the header needs Version|VersionData"},
    {"an empty list", "", "line 1"},
    {"a header version that is not a number", "v7|d\n", "line 1: the header Version is not a number"},
    {"a header version beyond 32 bits", "2147483648|d\n", "line 1: the header Version is not a number"},
    {"a size that is not a number", "7|d\na|" + M + "|12a\n", "line 2: Size of a is not a number"},
    {"a negative size", "7|d\na|" + M + "|-1\n", "Size of a is not a number"},
    {"a size beyond 64 bits", "7|d\na|" + M + "|18446744073709551616\n", "Size of a is not a number"},
    {"an empty size", "7|d\na|" + M + "|\n", "Size of a is not a number"},
    {"a five-field version that is not a number", "7|d\nb|" + M + "|1\na|" + M + "|1|True|v\n",
     "line 3: Version of a is not a number"},
    {"a five-field flag other than True or False", "7|d\na|" + M + "|1|yes|3\n",
     "isStreaming of a is not True or False"},
    {"a five-field flag given as a number", "7|d\na|" + M + "|1|1|3\n",
     "isStreaming of a is not True or False"},
    {"a file listed twice", "7|d\na|" + M + "|1\nb|" + M + "|1\na|" + M + "|2\n",
     "line 4: a is listed twice"},
    {"a file listed twice in both forms", "7|d\na|" + M + "|1\na|" + M + "|1|False|7\n", "a is listed twice"},
};

TEST(ResourceListTest, RefusesAMalformedListNamingTheLineAndTheFault) {
  for (const RefusedCase& c : kRefusedCases) {
    SCOPED_TRACE(c.name);
    try {
      ABResInfo list(c.text, false);
      // Reached only if the constructor did not throw. An exception of another type slips past the
      // catch and fails the test too.
      ADD_FAILURE() << "read a list that should be refused";
    } catch (const ABResError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

TEST(ResourceListTest, RefusesEveryPathThatCouldLeaveTheResourceRoot) {
  // The name with the NUL is built with its length, since a plain literal would end after the a.
  const std::vector<std::string> unsafe = {"../x",
                                           "a/../b",
                                           "a/..",
                                           "/abs",
                                           "/",
                                           "a//b",
                                           "./a",
                                           "a/./b",
                                           "a/",
                                           "a\\b",
                                           "..",
                                           "C:/x",
                                           std::string("a\0b", 3),
                                           ""};
  for (const std::string& file : unsafe) {
    SCOPED_TRACE("File \"" + file + "\"");
    // The good line before the bad one makes the expected line number 3 and shows that one bad
    // path refuses the whole list.
    const std::string text = "7|d\nok/a.brund3d|" + M + "|1\n" + file + "|" + M + "|1\n";
    try {
      ABResInfo list(text, false);
      ADD_FAILURE() << "read a list naming an unsafe path";
    } catch (const ABResError& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find("line 3: resource list names \""), std::string::npos) << message;
      // what() ends at a NUL, so only the others are named in full.
      if (file.find('\0') == std::string::npos) {
        EXPECT_NE(message.find("names \"" + file + "\""), std::string::npos) << message;
      }
    }
    // setFileInfo guards the same way when an entry is added alone.
    ABResInfo list;
    EXPECT_THROW(list.setFileInfo(file + "|" + M + "|1|False|1", false), ABResError);
    // The throw must come before the entry is stored, so the list is still empty.
    EXPECT_EQ(list.Count(), 0u);
  }
  // Names that merely look odd stay readable.
  for (const char* file : {"a..b/c", "...", ".hidden/x", "a b/c d.brund3d", "ui/a.b.brund3d"}) {
    SCOPED_TRACE(file);
    // These names hold dots, but no segment is exactly "." or "..". A search for the mere
    // substring ".." would be too strict: a..b/c is allowed, while a/../b is not.
    EXPECT_NO_THROW(ABResInfo::CheckFilePath(file));
  }
}

TEST(ResourceListTest, GetFileStringWritesTheFiveFieldForm) {
  const ABResFile login{"ui/login.brund3d", M, 20480, false, 37};
  EXPECT_EQ(login.GetFileString(), "ui/login.brund3d|" + M + "|20480|False|37");
  // Size 0 and version -1 are written out like other values, so the line keeps its five fields.
  const ABResFile streamed{"a", M, 0, true, -1};
  EXPECT_EQ(streamed.GetFileString(), "a|" + M + "|0|True|-1");
}

TEST(ResourceListTest, AWrittenListReadsBackTheSameWhicheverCopyReadsIt) {
  const std::string text =
      "9|1.0.3\nz.brund3d|" + M + "|20|True|4\nui/a.brund3d|" + M + "|7|False|9\nb|" + M + "|3\n";
  // Read as the package copy, so the three-field line b becomes streaming and takes the header's
  // 9; that is why it is written as True|9 below.
  const ABResInfo original(text, true);

  const std::string complete = original.ToText(original.Version);
  EXPECT_EQ(complete, "9|1.0.3\nz.brund3d|" + M + "|20|True|4\nui/a.brund3d|" + M + "|7|False|9\nb|" + M +
                          "|3|True|9\n");
  for (bool flag : {true, false}) {
    // Each written line has five fields and carries its own flag and version, so the reader's flag
    // must make no difference.
    const ABResInfo reread(complete, flag);
    EXPECT_EQ(reread.Version, 9);
    EXPECT_EQ(reread.VersionData, "1.0.3");
    EXPECT_EQ(EntriesOf(reread), EntriesOf(original)) << "isStreaming flag " << flag;
  }

  // A list saved while the update still runs: header 0, the entries as they are.
  const ABResInfo interrupted(original.ToText(0), false);
  // Just the header number becomes 0. Entry b was written with its own 9, so it does not fall back
  // to 0 when read again.
  EXPECT_EQ(interrupted.Version, 0);
  EXPECT_EQ(EntriesOf(interrupted), EntriesOf(original));
}

TEST(ResourceListTest, DisposeRemovesEveryEntry) {
  ABResInfo list("3|d\na|" + M + "|1\nb|" + M + "|2\n", false);
  ASSERT_EQ(list.Count(), 2u);
  list.Dispose();
  EXPECT_EQ(list.Count(), 0u);
  // Lookup is checked as well as the count, since a name left behind would still be found or be
  // refused as a duplicate.
  EXPECT_EQ(list.Find("a"), nullptr);
  // A disposed list takes the same names again.
  EXPECT_NO_THROW(list.setFileInfo("a|" + M + "|1", false));
  EXPECT_EQ(list.Count(), 1u);
}

}  // namespace
}  // namespace quarle
