// Path operations and the resolution of image file names taken from fields.
#include "merge/engine/data_paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "merge_test_util.h"

namespace quox {
namespace {

using test::TempDataFile;

TEST(DataPaths, PathShapes) {
  EXPECT_FALSE(isReadyFile(""));
  EXPECT_TRUE(isReadyFile("/x"));
  EXPECT_TRUE(assumeFilePath("~photo.jpg"));
  EXPECT_TRUE(assumeFilePath("img/a.jpg"));
  EXPECT_FALSE(assumeFilePath("a.jpg"));
  EXPECT_FALSE(assumeFilePath(""));
  EXPECT_EQ(removeComponent("/a/b/c.txt", false), "/a/b");
  EXPECT_EQ(removeComponent("/a/b/c.txt", true), "/a/b/");
  EXPECT_EQ(removeComponent("/c.txt", false), "/c.txt");  // a "/" at index 0 does not count
  EXPECT_EQ(removeComponent("c.txt", true), "c.txt");
  EXPECT_EQ(changeFileNameInSamePath("/a/b/data.txt", "p.png"), "/a/b/p.png");
}

TEST(DataPaths, ImageNamesResolveAgainstTheDataFile) {
  TempDataFile data("x\n", "data.txt");
  const std::string dir = data.dir();
  std::filesystem::create_directories(dir + "/img");
  for (const char* rel : {"/photo.jpg", "/img/photo.jpg"}) {
    std::FILE* f = std::fopen((dir + rel).c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
  }
  const std::string canonicalDir = std::filesystem::canonical(dir).string();
  const char* home = std::getenv("HOME");
  struct Case {
    std::string name;
    std::string expected;
  };
  const Case cases[] = {
      {"photo.jpg", dir + "/photo.jpg"},
      {"img/photo.jpg", canonicalDir + "/img/photo.jpg"},
      {"./img/../photo.jpg", canonicalDir + "/photo.jpg"},
      {"img/missing.jpg", "~"},
      {"/abs/pic.png", "/abs/pic.png"},
      {"~/pics/a.png", std::string(home ? home : "") + "/pics/a.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string out;
    EXPECT_EQ(getFilePathAndFileSpec(c.name, data.path(), out), kNoErr);
    EXPECT_EQ(out, c.expected);
  }
}

TEST(DataPaths, OnlyRegularFilesArePlaced) {
  TempDataFile data("x", "pic.png");
  EXPECT_TRUE(isPlaceableImageFile(data.path()));
  EXPECT_FALSE(isPlaceableImageFile(data.dir()));
  EXPECT_FALSE(isPlaceableImageFile("/dev/null"));
  EXPECT_FALSE(isPlaceableImageFile(data.dir() + "/missing.png"));
  EXPECT_FALSE(isPlaceableImageFile(""));
  EXPECT_FALSE(isPlaceableImageFile("~"));
  const std::string fifo = data.dir() + "/fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_FALSE(isPlaceableImageFile(fifo));
}

}  // namespace
}  // namespace quox
