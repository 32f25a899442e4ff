// Files written whole or not at all; inputs that are not regular files refused.
#include "host/io/safe_write.h"
#include "host/io/images.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>

#include "tests/support/file_limits.h"

namespace quox::host::testing {
namespace {

namespace fs = std::filesystem;
using testing_support::folderNames;
using testing_support::runWithFileSizeLimit;

// Writes real files in a scratch folder and checks what is left on disk afterwards. SetUp gives
// each test an empty folder and TearDown removes it, so a test can compare the folder's whole list
// of names to show that no temporary file stayed behind. put seeds a file, the code under test
// writes through writeFileSafely or through SafeFile's open, write and commit, and slurp reads the
// bytes back. The last tests turn to inputs: whether two paths name one file, and which kinds of
// file are refused for reading.
class SafeWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("quox_safe_write_" + std::to_string(::getpid()));
    // The process id keeps test programs running side by side apart. A folder left by an earlier
    // process with the same id is cleared first, or its files would show up in the name checks.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A file that cannot be opened gives an empty string and no error, so only a comparison with
  // non-empty text also proves that the file exists.
  static std::string slurp(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
  }
  // The stream is a temporary that is closed at the end of the statement, so the bytes are in the
  // file before the next line runs.
  static void put(const std::string& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  fs::path dir_;
};

TEST_F(SafeWrite, ReplacesTheFileAndLeavesNoTemporaryFile) {
  put(path("a.txt"), "old");
  ::chmod(path("a.txt").c_str(), 0640);
  std::string message;
  ASSERT_TRUE(writeFileSafely(path("a.txt"), "new text", &message)) << message;
  EXPECT_EQ(slurp(path("a.txt")), "new text");
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{"a.txt"});
  struct stat st;
  ASSERT_EQ(::stat(path("a.txt").c_str(), &st), 0);
  // 0640 differs from the 0644 a new file gets under the common umask 022, so the check would
  // notice a replacement that took default permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the replaced file keeps its permissions";
}

TEST_F(SafeWrite, AFullDiskKeepsTheOldFileAndFails) {
  const std::string old(1000, 'o');
  put(path("a.txt"), old);
  // The limit lies between the 1000 bytes of the old file and the 100000 of the new text, so the
  // write has to fail partway.
  const int code = runWithFileSizeLimit(4096, [&] {
    std::string message;
    const bool ok = writeFileSafely(path("a.txt"), std::string(100000, 'n'), &message);
    // The outcome is packed into one number: 0 for a write that succeeded, 1 for a failure whose
    // message names the file, 2 for a failure that does not name it.
    return ok ? 0 : message.find(path("a.txt")) != std::string::npos ? 1 : 2;
  });
  EXPECT_EQ(code, 1) << "the write fails with the file's name in the message";
  EXPECT_EQ(slurp(path("a.txt")), old);
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{"a.txt"});
}

// A file of many pieces, handed to the disk in steps while it is written, is whole
// and in order; a full disk in the middle of it still keeps the old file.
TEST_F(SafeWrite, ALargeFileWrittenInPiecesIsWholeAndInOrder) {
  put(path("big.svg"), "old");
  std::string expected;
  {
    SafeFile f(path("big.svg"));
    std::string message;
    ASSERT_TRUE(f.open(&message)) << message;
    for (int i = 0; i < 400; ++i) {  // 400 pieces of 64 KiB: 25 MiB, three steps and a tail
      // The seven digits of 1000000 + i fill each piece up to exactly 65536 bytes. Letters repeat
      // every 26 pieces, so 0 and 26 are both made of 'a', but the numbers differ and a swapped,
      // lost or doubled piece changes the result.
      const std::string piece(65536 - 7, char('a' + i % 26));
      const std::string tail = std::to_string(1000000 + i);
      ASSERT_TRUE(f.write(piece + tail));
      expected += piece + tail;
    }
    ASSERT_TRUE(f.commit(&message)) << message;
  }
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing two strings of 25 MiB.
  EXPECT_TRUE(slurp(path("big.svg")) == expected);
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{"big.svg"});
  // The limit of 12 MiB falls inside the 20 MiB text, so the failure comes after much of it has
  // been handed over.
  const int code = runWithFileSizeLimit(size_t(12) << 20, [&] {
    std::string message;
    return writeFileSafely(path("big.svg"), std::string(size_t(20) << 20, 'n'), &message) ? 0 : 1;
  });
  EXPECT_EQ(code, 1);
  EXPECT_TRUE(slurp(path("big.svg")) == expected);
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{"big.svg"});
}

TEST_F(SafeWrite, ASymbolicLinkIsWrittenThroughAndKept) {
  fs::create_directories(dir_ / "real");
  put(path("real/target.svg"), "old");
  // The link's target is relative, so it has to be resolved from the folder of the link and not
  // from the working directory.
  fs::create_symlink("real/target.svg", dir_ / "link.svg");
  std::string message;
  ASSERT_TRUE(writeFileSafely(path("link.svg"), "new", &message)) << message;
  EXPECT_TRUE(fs::is_symlink(dir_ / "link.svg"));
  EXPECT_EQ(slurp(path("real/target.svg")), "new");
  // A dangling link gets its target made.
  fs::create_symlink("real/fresh.svg", dir_ / "dangling.svg");
  ASSERT_TRUE(writeFileSafely(path("dangling.svg"), "made", &message)) << message;
  EXPECT_TRUE(fs::is_symlink(dir_ / "dangling.svg"));
  EXPECT_EQ(slurp(path("real/fresh.svg")), "made");
}

TEST_F(SafeWrite, ALinkPlacedAtAnOldTemporaryNameIsNeverFollowed) {
  put(path("victim"), "precious");
  // Each link stands at a name that is easy to derive from out.svg. A writer that simply created
  // its temporary file under such a name would follow the link and overwrite victim.
  for (const char* name : {"out.svg.part", "out.svg.tmp", "out.svgTm"}) fs::create_symlink(path("victim"), dir_ / name);
  std::string message;
  ASSERT_TRUE(writeFileSafely(path("out.svg"), "drawing", &message)) << message;
  EXPECT_EQ(slurp(path("victim")), "precious");
  EXPECT_EQ(slurp(path("out.svg")), "drawing");
}

TEST_F(SafeWrite, ANewFileNeverReplacesANameTakenWhileItWasWritten) {
  // Another program takes the name between the open and the commit: a file, a link
  // to a file, a link to nothing.
  put(path("victim"), "precious");
  // Each taker runs after open has succeeded and before commit, so a check made only at open would
  // miss it. The commit itself has to notice the taken name.
  const std::function<void(const std::string&)> takers[] = {
      [&](const std::string& name) { put(name, "theirs"); },
      [&](const std::string& name) { fs::create_symlink(path("victim"), name); },
      [&](const std::string& name) { fs::create_symlink(path("nothing"), name); },
  };
  for (size_t i = 0; i < std::size(takers); ++i) {
    SCOPED_TRACE(i);
    const std::string name = path("out" + std::to_string(i) + ".svg");
    SafeFile f(name, WriteMode::NewOnly);
    std::string message;
    ASSERT_TRUE(f.open(&message)) << message;
    f.write("mine");
    takers[i](name);
    // The link test comes first because slurp follows links: for the link to nothing it would
    // return an empty string and hide where the link points.
    const std::string before = fs::is_symlink(name) ? fs::read_symlink(name).string() : slurp(name);
    EXPECT_FALSE(f.commit(&message));
    EXPECT_EQ(f.error(), EEXIST);
    EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_EQ(fs::is_symlink(name) ? fs::read_symlink(name).string() : slurp(name), before);
  }
  EXPECT_EQ(slurp(path("victim")), "precious");
  EXPECT_FALSE(fs::exists(path("nothing")));
  // The three taken names and victim are all that remains, so the refused commits left no
  // temporary file.
  EXPECT_EQ(folderNames(dir_.string()), (std::vector<std::string>{"out0.svg", "out1.svg", "out2.svg", "victim"}));
  // Nothing there: the file is made.
  std::string message;
  EXPECT_TRUE(writeFileSafely(path("fresh.svg"), "new", &message, WriteMode::NewOnly)) << message;
  EXPECT_EQ(slurp(path("fresh.svg")), "new");
}

TEST_F(SafeWrite, ReplacingANameReplacesALinkThereNotWhatItPointsTo) {
  put(path("victim"), "precious");
  ::chmod(path("victim").c_str(), 0600);
  fs::create_symlink(path("victim"), dir_ / "link.svg");
  fs::create_symlink(path("nothing"), dir_ / "dangling.svg");
  std::string message;
  for (const char* name : {"link.svg", "dangling.svg"}) {
    SCOPED_TRACE(name);
    // The default mode writes through a link to its target. ReplaceName puts a new file at the
    // name itself, so the link goes and its target stays untouched.
    ASSERT_TRUE(writeFileSafely(path(name), "mine", &message, WriteMode::ReplaceName)) << message;
    EXPECT_FALSE(fs::is_symlink(path(name)));
    EXPECT_EQ(slurp(path(name)), "mine");
  }
  EXPECT_EQ(slurp(path("victim")), "precious");
  EXPECT_FALSE(fs::exists(path("nothing")));
  // The file takes the mode of a new file, not the linked file's.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  struct stat st;
  ASSERT_EQ(::stat(path("link.svg").c_str(), &st), 0);
  // The umask can only be read by setting it, so it was set to 0 and put back at once. With 022
  // the expected mode is 0644, which differs from the 0600 given to victim.
  EXPECT_EQ(st.st_mode & 0777, 0666u & ~mask);
}

TEST_F(SafeWrite, NamesOfUpTo255BytesAreWritten) {
  std::string message;
  // A name of 255 bytes is the longest that common file systems take, so a temporary name cannot
  // be made there by just adding a suffix.
  for (size_t bytes : {200u, 247u, 248u, 255u}) {
    SCOPED_TRACE(bytes);
    const std::string name = path(std::string(bytes, 'n'));
    EXPECT_TRUE(writeFileSafely(name, "x", &message)) << message;
    EXPECT_EQ(slurp(name), "x");
    fs::remove(name);
  }
  // Cut at a character's start: a name of three-byte characters.
  std::string wide;
  while (wide.size() + 3 <= 255) wide += "\xE3\x81\x82";
  // 85 characters of three bytes make exactly 255 bytes. A cut at any byte count that is not a
  // multiple of three would split a character.
  EXPECT_TRUE(writeFileSafely(path(wide), "x", &message)) << message;
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{wide});
}

TEST_F(SafeWrite, TargetsThatCannotBeFilesAreRefused) {
  fs::create_directories(dir_ / "folder");
  std::string message;
  EXPECT_FALSE(writeFileSafely(path("folder"), "x", &message));
  EXPECT_NE(message.find(path("folder")), std::string::npos) << message;
  // A missing parent folder is reported and not created, as the list of names below confirms.
  EXPECT_FALSE(writeFileSafely(path("missing/a.txt"), "x", &message));
  EXPECT_NE(message.find("No such file"), std::string::npos) << message;
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{"folder"});
}

TEST_F(SafeWrite, ADiscardedOrUncommittedFileLeavesNothing) {
  put(path("a.txt"), "old");
  {
    SafeFile f(path("a.txt"));
    std::string message;
    ASSERT_TRUE(f.open(&message));
    // The block ends without a commit, so dropping the temporary file is left to the end of the
    // SafeFile's life.
    f.write("half");
  }
  EXPECT_EQ(slurp(path("a.txt")), "old");
  EXPECT_EQ(folderNames(dir_.string()), std::vector<std::string>{"a.txt"});
}

TEST_F(SafeWrite, FilesAreTheSameByIdentityNotByName) {
  put(path("a.txt"), "a");
  put(path("b.txt"), "a");
  fs::create_hard_link(path("a.txt"), path("hard.txt"));
  fs::create_symlink(path("a.txt"), path("soft.txt"));
  EXPECT_TRUE(isSameFile(path("a.txt"), path("hard.txt")));
  EXPECT_TRUE(isSameFile(path("a.txt"), path("soft.txt")));
  EXPECT_TRUE(isSameFile(path("a.txt"), dir_.string() + "/./a.txt"));
  // The two files hold the same text, so comparing contents would wrongly call them one file.
  EXPECT_FALSE(isSameFile(path("a.txt"), path("b.txt")));
  EXPECT_FALSE(isSameFile(path("a.txt"), path("missing.txt")));
}

TEST_F(SafeWrite, InputsOtherThanRegularFilesAreRefusedAtOnce) {
  // Opening a pipe for reading normally waits for a writer. None exists here, so a reader that
  // opened it that way would hang the test.
  ASSERT_EQ(::mkfifo(path("fifo").c_str(), 0600), 0);
  fs::create_directories(dir_ / "folder");
  const struct {
    std::string path;
    const char* reason;
  } cases[] = {{path("fifo"), "pipe"},
               {"/dev/zero", "device"},
               {path("folder"), "folder"},
               {path("missing"), "No such file"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    std::string message;
    EXPECT_FALSE(checkInputFile(c.path, &message));
    EXPECT_NE(message.find(c.path), std::string::npos) << message;
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    std::vector<unsigned char> bytes;
    message.clear();
    EXPECT_FALSE(readFileBytes(c.path, bytes, 1 << 20, &message));  // returns at once, reads nothing
    EXPECT_NE(message.find(c.reason), std::string::npos) << message;
    EXPECT_TRUE(bytes.empty());
  }
  put(path("plain"), "x");
  // A null message pointer is accepted when the caller does not want the reason.
  EXPECT_TRUE(checkInputFile(path("plain"), nullptr));
}

}  // namespace
}  // namespace quox::host::testing
