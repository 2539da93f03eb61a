/*
 * Runs the file helpers on real files and judges them by what is on disk afterwards. The fixture
 * gives each of its tests the same three-file tree in a temporary folder; a test adds what it
 * needs, calls a helper on paths below that folder, then reads files and listings back. Listings
 * are sorted before comparing, except in the test where the order itself is the subject. Moves
 * across devices need a second file system and are skipped without one. The two device queries
 * need a player, built from an app.json the test writes.
 */
#include "shell/file_utils.h"

#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <zip.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/bundle/png_codec.h"
#include "engine/core/assets.h"
#include "engine/core/player.h"
#include "engine/log/engine_log.h"
#include "tests/support/test_support.h"

namespace quarle {
namespace {

namespace fs = std::filesystem;
using quarle::testing::ReadFile;
using quarle::testing::TempDir;

// Sorts a copy, so a list the caller passes by name keeps its own order.
std::vector<std::string> Sorted(std::vector<std::string> v) {
  std::sort(v.begin(), v.end());
  return v;
}

std::vector<std::string> ZipEntries(const fs::path& path) {
  int err = 0;
  zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &err);
  // An archive that does not open yields a marker entry instead of an empty list, so a test
  // expecting an empty archive cannot pass on a missing file.
  if (z == nullptr) return {"<cannot open>"};
  std::vector<std::string> names;
  // The name pointers belong to the archive, so they are copied into strings before it is closed.
  for (zip_int64_t i = 0; i < zip_get_num_entries(z, 0); ++i) names.emplace_back(zip_get_name(z, i, 0));
  zip_close(z);
  return Sorted(names);
}

class FileUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Two suffixes at the top and one file a level down: enough to tell the suffix filter and the
    // recursion flag apart.
    dir.Write("src/a.txt", "a");
    dir.Write("src/b.bin", "b");
    dir.Write("src/sub/c.txt", "c");
  }
  TempDir dir;
  // Joins text without normalising it, so odd spellings such as "./src" or "src/" reach the helper
  // as written, and listed paths are compared character by character.
  std::string P(const std::string& rel) const { return dir.Str() + "/" + rel; }
};

TEST_F(FileUtilsTest, FileListFiltersBySuffixAndRecursion) {
  struct Row {
    bool recursion;
    std::string suffix;
    std::vector<std::string> expected;
  };
  // "*" stands for no filter. The last row expects nothing although src holds a.txt, so the suffix
  // comparison is case-sensitive.
  for (const Row& row : std::vector<Row>{
           {true, "*", {P("src/a.txt"), P("src/b.bin"), P("src/sub/c.txt")}},
           {true, ".txt", {P("src/a.txt"), P("src/sub/c.txt")}},
           {false, "*", {P("src/a.txt"), P("src/b.bin")}},
           {false, ".TXT", {}},
       }) {
    EXPECT_EQ(Sorted(FileUtils::FileList(P("src"), row.recursion, row.suffix)), row.expected) << row.suffix;
  }
  // A missing folder gives an empty list, not an exception.
  EXPECT_TRUE(FileUtils::FileList(P("missing"), true, "*").empty());
}

// The files under `folder` in the order readdir gives them, a sub-folder's files in its place.
void ListInReaddirOrder(const std::string& folder, std::vector<std::string>& out) {
  DIR* d = opendir(folder.c_str());
  // A failed ASSERT leaves just this function, which therefore returns void and fills an out
  // parameter; the caller's check of the size then stops the test.
  ASSERT_NE(d, nullptr);
  while (const dirent* e = readdir(d)) {
    const std::string name = e->d_name;
    // Following "." or ".." would walk the same folder again or climb out of it.
    if (name == "." || name == "..") continue;
    const std::string path = folder + "/" + name;
    if (fs::is_directory(path))
      ListInReaddirOrder(path, out);
    else
      out.push_back(path);
  }
  closedir(d);
}

// A link back to a folder being walked would otherwise recurse until the stack ran out; a
// link to a folder elsewhere is followed.
TEST_F(FileUtilsTest, ALinkLoopEndsTheWalkAndALinkElsewhereIsFollowed) {
  dir.Write("elsewhere/d.txt", "d");
  // The loop link sits in src/sub and points at src, its own ancestor; the second link points at a
  // sibling of src, so following it cannot lead back.
  fs::create_directory_symlink(dir.Path() / "src", dir.Path() / "src/sub/loop");
  fs::create_directory_symlink(dir.Path() / "elsewhere", dir.Path() / "src/linked");
  // Four files are expected: three of the tree and d.txt through the link. The loop adds none, so
  // a.txt must not turn up again as src/sub/loop/a.txt.
  EXPECT_EQ(
      Sorted(FileUtils::FileList(P("src"), true, "*")),
      (std::vector<std::string>{P("src/a.txt"), P("src/b.bin"), P("src/linked/d.txt"), P("src/sub/c.txt")}));
  FileUtils::CopyFiles(P("src"), P("copy"));
  EXPECT_EQ(Sorted(FileUtils::FileList(P("copy"), true, "*")),
            (std::vector<std::string>{P("copy/a.txt"), P("copy/b.bin"), P("copy/linked/d.txt"),
                                      P("copy/sub/c.txt")}));
  // The target is already filled by the copy above, so the replacing variant has to cope with the
  // same links and with an existing target.
  FileUtils::CopyAndReplaceDirectory(P("src"), P("copy"));
  EXPECT_EQ(ReadFile(P("copy/linked/d.txt")), "d");
}

TEST_F(FileUtilsTest, FileListKeepsTheFileSystemsOrderWithASubFoldersFilesInPlace) {
  // The names are created out of alphabetical order and mixed with two sub-folders, so a helper
  // that sorted, or put folders last, would be likely to give another list.
  for (const char* name : {"m.txt", "sub2/z.txt", "b.txt", "sub2/a.txt", "y.txt", "k/q.txt", "c.txt"})
    dir.Write(std::string("order/") + name, name);
  std::vector<std::string> expected;
  ListInReaddirOrder(P("order"), expected);
  // Guards the comparison below: two empty lists would also be equal.
  ASSERT_EQ(expected.size(), 7u);
  EXPECT_EQ(FileUtils::FileList(P("order"), true, "*"), expected);
}

TEST_F(FileUtilsTest, CopyAndReplaceRemovesWhatTheSourceLacksAndCopyFilesOverwrites) {
  dir.Write("dst/stale.txt", "old");
  FileUtils::CopyAndReplaceDirectory(P("src"), P("dst"));
  EXPECT_FALSE(fs::exists(P("dst/stale.txt")));
  EXPECT_EQ(ReadFile(P("dst/sub/c.txt")), "c");

  dir.Write("more/a.txt", "new a");
  dir.Write("dst/keep.txt", "kept");
  // Unlike the replacing copy this one merges: a.txt is in both folders and takes the new text,
  // while keep.txt, which the source lacks, survives.
  FileUtils::CopyFiles(P("more"), P("dst"));
  EXPECT_EQ(ReadFile(P("dst/a.txt")), "new a");
  EXPECT_EQ(ReadFile(P("dst/keep.txt")), "kept");

  // Created only now, so the list compared below holds nothing from the copies above. A missing
  // source is logged once and does not throw.
  engine::LogCapture log;
  FileUtils::CopyFiles(P("nowhere"), P("dst"));
  EXPECT_EQ(log.Lines(engine::LogType::Error),
            std::vector<std::string>{"Directory not found: " + P("nowhere")});
}

TEST_F(FileUtilsTest, MoveReplacesTheTargetAndIgnoresAMissingSource) {
  dir.Write("target.txt", "target");
  FileUtils::Move(P("src/a.txt"), P("target.txt"));
  EXPECT_EQ(ReadFile(P("target.txt")), "a");
  dir.Write("dstdir/x", "x");
  // The moved folder takes the target's place: c.txt lands directly in dstdir, not in dstdir/sub,
  // and the old x is gone.
  FileUtils::Move(P("src/sub"), P("dstdir"));
  EXPECT_TRUE(fs::exists(P("dstdir/c.txt")));
  EXPECT_FALSE(fs::exists(P("dstdir/x")));
  EXPECT_NO_THROW(FileUtils::Move(P("nothing"), P("else")));
  EXPECT_FALSE(fs::exists(P("else")));
}

// A fresh folder on another file system than the temporary folder (the shared memory
// tmpfs), removed when the object dies; empty when there is none.
class OtherFileSystemDir {
 public:
  OtherFileSystemDir() {
    std::error_code ec;
    // A rename cannot cross devices, so differing device numbers are what forces a move to copy.
    // The error_code overload makes a missing /dev/shm a plain false.
    if (fs::is_directory("/dev/shm", ec) && Device("/dev/shm") != Device(fs::temp_directory_path())) {
      // mkdtemp writes the generated name over the X characters, hence a writable array. If it
      // fails, path_ stays empty and the tests skip.
      char name[] = "/dev/shm/quarle-test-XXXXXX";
      if (mkdtemp(name) != nullptr) path_ = name;
    }
  }
  ~OtherFileSystemDir() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ec;
    if (!path_.empty()) fs::remove_all(path_, ec);
  }
  const fs::path& Path() const { return path_; }

 private:
  static dev_t Device(const fs::path& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 ? st.st_dev : 0;
  }
  fs::path path_;
};

TEST_F(FileUtilsTest, AMoveAcrossFileSystemsReplacesTheTargetThenRemovesTheSource) {
  OtherFileSystemDir other;
  if (other.Path().empty()) GTEST_SKIP() << "no second file system (/dev/shm) to move across";
  const auto target = [&](const std::string& rel) { return (other.Path() / rel).string(); };
  // The temporary stream is closed at the end of the statement, so the text is on disk before the
  // move starts.
  std::ofstream(target("a.txt")) << "old a";
  fs::create_directories(target("dir"));
  std::ofstream(target("dir/stale.txt")) << "stale";

  FileUtils::Move(P("src/a.txt"), target("a.txt"));
  EXPECT_EQ(ReadFile(target("a.txt")), "a");
  EXPECT_FALSE(fs::exists(P("src/a.txt")));

  FileUtils::Move(P("src/sub"), target("dir"));
  EXPECT_EQ(ReadFile(target("dir/c.txt")), "c");
  EXPECT_FALSE(fs::exists(target("dir/stale.txt")));
  EXPECT_FALSE(fs::exists(P("src/sub")));
  // Nothing staged or displaced is left beside the targets.
  EXPECT_EQ(std::distance(fs::directory_iterator(other.Path()), fs::directory_iterator()), 2);
}

// Moves a 64 KiB file across file systems with file writes capped at 4 KiB, so the copy
// fails midway: the exit code tells whether the move failed and both files are untouched.
int MoveWithWritesCapped(const std::string& src, const std::string& dest) {
  // Writing past the limit raises SIGXFSZ, which by default kills the process. With the signal
  // ignored the write fails with an error that the move can report.
  signal(SIGXFSZ, SIG_IGN);
  // Soft and hard limit are both 4096 bytes, so copying 65536 bytes breaks off after the first
  // 4096. An unprivileged process cannot raise a hard limit again, so this belongs in a child
  // process.
  const rlimit limit{4096, 4096};
  setrlimit(RLIMIT_FSIZE, &limit);
  try {
    FileUtils::Move(src, dest);
    // Reached only if the move reported success; codes 2 to 4 tell what a failed move damaged or
    // left over.
    return 1;
  } catch (const fs::filesystem_error&) {
  }
  if (ReadFile(dest) != "old target") return 2;
  if (ReadFile(src).size() != 64 << 10) return 3;
  for (const auto& entry : fs::directory_iterator(fs::path(dest).parent_path()))
    if (entry.path() != dest) return 4;  // a staged copy left behind
  return 0;
}

TEST_F(FileUtilsTest, AMoveAcrossFileSystemsThatFailsKeepsTheTargetAndTheSource) {
  OtherFileSystemDir other;
  if (other.Path().empty()) GTEST_SKIP() << "no second file system (/dev/shm) to move across";
  const std::string src = dir.Write("big.bin", std::string(64 << 10, 'x')).string();
  const std::string dest = (other.Path() / "big.bin").string();
  std::ofstream(dest) << "old target";
  // EXPECT_EXIT runs the statement in a child process, so the limit and the ignored signal end
  // with it. _Exit hands over the code without running exit handlers there.
  EXPECT_EXIT(std::_Exit(MoveWithWritesCapped(src, dest)), ::testing::ExitedWithCode(0), "");
}

TEST_F(FileUtilsTest, CopyAndReplaceWithAMissingSourceKeepsTheTarget) {
  dir.Write("dst/keep.txt", "kept");
  // The source must be checked before the target is cleared; otherwise keep.txt would be lost by
  // the time the exception is thrown.
  EXPECT_THROW(FileUtils::CopyAndReplaceDirectory(P("missing"), P("dst")), DirectoryNotFoundError);
  EXPECT_EQ(ReadFile(P("dst/keep.txt")), "kept");
}

TEST_F(FileUtilsTest, NestedOrIdenticalFoldersAndSelfMovesNeverLoseTheSource) {
  using Op = void (*)(const std::string&, const std::string&);
  struct Row {
    const char* what;
    Op op;
    std::string src, dst;
    bool refused;  // false: the call does nothing
  };
  // The rows share one tree, which works because each call must leave src as it was. "src/",
  // "./src" and "src/../src/a.txt" name the source in another spelling, so comparing the plain
  // strings would miss them; src/sub/x does not exist yet and must still count as inside src.
  for (const Row& row : std::vector<Row>{
           {"replace a folder by itself", &FileUtils::CopyAndReplaceDirectory, P("src"), P("src/"), true},
           {"replace a folder's parent", &FileUtils::CopyAndReplaceDirectory, P("src/sub"), P("src"), true},
           {"replace into a sub-folder", &FileUtils::CopyAndReplaceDirectory, P("src"), P("src/sub/x"), true},
           {"copy into a sub-folder", &FileUtils::CopyFiles, P("src"), P("src/copy"), true},
           {"move a folder onto its parent", &FileUtils::Move, P("src/sub"), P("src"), true},
           {"move a folder into itself", &FileUtils::Move, P("src"), P("src/sub"), true},
           {"move a folder onto itself", &FileUtils::Move, P("src"), P("./src"), false},
           {"move a file onto itself", &FileUtils::Move, P("src/a.txt"), P("src/../src/a.txt"), false},
       }) {
    SCOPED_TRACE(row.what);
    if (row.refused) {
      EXPECT_THROW(row.op(row.src, row.dst), std::invalid_argument);
    } else {
      EXPECT_NO_THROW(row.op(row.src, row.dst));
    }
    EXPECT_EQ(ReadFile(P("src/a.txt")), "a");
    EXPECT_EQ(ReadFile(P("src/sub/c.txt")), "c");
    // The refusal has to come before the target folder is created.
    EXPECT_FALSE(fs::exists(P("src/copy")));
  }
}

TEST_F(FileUtilsTest, SaveFileChecksItsArguments) {
  const std::vector<std::uint8_t> bytes{'h', 'i'};
  FileUtils::SaveFile(&bytes, dir.Str(), "out.bin");
  EXPECT_EQ(ReadFile(P("out.bin")), "hi");
  EXPECT_THROW(FileUtils::SaveFile(nullptr, dir.Str(), "x"), std::invalid_argument);
  EXPECT_THROW(FileUtils::SaveFile(&bytes, "", "x"), std::invalid_argument);
  EXPECT_THROW(FileUtils::SaveFile(&bytes, dir.Str(), ""), std::invalid_argument);
}

TEST_F(FileUtilsTest, SavePngWritesTheTexturesPixelsAsAPngFile) {
  engine::Texture2D texture("shot", 2, 1);
  // Two pixels of four bytes: opaque red, then blue with alpha 128, so a lost or altered alpha
  // channel shows up in the decoded pixels.
  texture.rgba = {255, 0, 0, 255, 0, 0, 255, 128};
  FileUtils::SavePNG(&texture, dir.Str(), "shot.png");
  const std::string png = ReadFile(P("shot.png"));
  ASSERT_GT(png.size(), 8u);
  // A PNG file starts with an eight-byte signature whose first byte is not a letter; the text
  // "PNG" follows at offset 1.
  EXPECT_EQ(png.substr(1, 3), "PNG");
  const std::vector<std::uint8_t> bytes(png.begin(), png.end());
  const engine::PngImage back = engine::PngCodec::Decode(bytes);
  EXPECT_EQ(back.width, 2);
  EXPECT_EQ(back.rgba, texture.rgba);
  EXPECT_THROW(FileUtils::SavePNG(nullptr, dir.Str(), "x.png"), std::invalid_argument);
  // This texture has a size but is given no pixels here, and saving it is refused just like a null
  // pointer.
  engine::Texture2D empty("empty", 4, 4);
  EXPECT_THROW(FileUtils::SavePNG(&empty, dir.Str(), "x.png"), std::invalid_argument);
  EXPECT_FALSE(fs::exists(P("x.png")));
}

TEST_F(FileUtilsTest, ZipDirectoryNamesTheArchiveAfterTheFolderAndKeepsRelativePaths) {
  dir.Write("logs/today.log", "1");
  dir.Write("logs/old/yesterday.log", "2");
  // With an empty archive name the folder's name is used, giving logs.zip beside the folder.
  // Entries are relative to the zipped folder, so they carry no "logs/" prefix.
  FileUtils::ZipDirectory(dir.Str(), "logs", "");
  EXPECT_EQ(ZipEntries(P("logs.zip")), (std::vector<std::string>{"old/yesterday.log", "today.log"}));
  FileUtils::ZipDirectory(dir.Str(), "src", "named.zip");
  EXPECT_EQ(ZipEntries(P("named.zip")), (std::vector<std::string>{"a.txt", "b.bin", "sub/c.txt"}));
  fs::create_directories(P("empty"));
  FileUtils::ZipDirectory(dir.Str(), "empty", "");
  // Thanks to the marker in ZipEntries, an empty result means the archive opened and has no
  // entries.
  EXPECT_TRUE(ZipEntries(P("empty.zip")).empty());
  try {
    FileUtils::ZipDirectory(dir.Str(), "absent", "");
    // Reached only when nothing was thrown. The exception's text is the bare path of the missing
    // folder.
    FAIL();
  } catch (const DirectoryNotFoundError& e) {
    EXPECT_EQ(std::string(e.what()), P("absent"));
  }
}

TEST_F(FileUtilsTest, DeviceFactsComeFromTheDeviceAndTheDataFileSystem) {
  dir.Write("game/app.json", R"({"version":"1.0","device":{"apiLevel":33}})");
  engine::Player player({.gameDir = P("game"), .dataDir = dir.Str()});
  EXPECT_EQ(FileUtils::AndroidAPILevel(), 33);
  struct statvfs st {};
  ASSERT_EQ(::statvfs(dir.Str().c_str(), &st), 0);
  // Blocks available to unprivileged users times the fragment size, widened to 64 bits first so
  // the product cannot overflow a narrower type.
  const auto expected = static_cast<std::int64_t>(st.f_bavail) * static_cast<std::int64_t>(st.f_frsize);
  // Other processes write meanwhile; the answer is the data folder's file system, not another.
  EXPECT_NEAR(static_cast<double>(FileUtils::FreeSpace()), static_cast<double>(expected), 64.0 * 1024 * 1024);
}

TEST_F(FileUtilsTest, FreeSpaceOnOldDevicesUsesThe32BitBlockCounts) {
  // Android added the 64-bit StatFs calls in level 18, so 17 is the highest level without them.
  // Only a positive answer is asked for here.
  dir.Write("game/app.json", R"({"version":"1.0","device":{"apiLevel":17}})");
  engine::Player player({.gameDir = P("game"), .dataDir = dir.Str()});
  EXPECT_GT(FileUtils::FreeSpace(), 0);
}

}  // namespace
}  // namespace quarle
