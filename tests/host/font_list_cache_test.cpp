// The font-list cache: the same list as fontconfig's, refused once anything it was built
// from changes, and never used when damaged.
#include "host/io/font_cache.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace quox::host {
namespace {

namespace fs = std::filesystem;

// Sets an environment variable for the test's life.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~ScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

// A cache file damaged in one way: what was done to it, and its text then.
struct Damage {
  const char* what;
  std::string text;
};

// The damages every cache file is tried with (from its sound text `good`, whose header
// line becomes `otherHeader`), then the file's own.
std::vector<Damage> damagesOf(const std::string& good, const std::string& otherHeader, std::vector<Damage> own) {
  std::vector<Damage> all = {{"empty", ""},
                             {"cut short", good.substr(0, good.size() - 4)},
                             {"other header", otherHeader + good.substr(good.find('\n'))}};
  all.insert(all.end(), own.begin(), own.end());
  return all;
}

class FontListCache : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("quox_fontcache_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_);
    config_.emplace("XDG_CONFIG_HOME", (root_ / "config").string());
    cache_.emplace("XDG_CACHE_HOME", (root_ / "cache").string());
    fonts_ = listFontsFromFontconfig(&source_);
    ASSERT_FALSE(fonts_.empty());
  }
  void TearDown() override {
    cache_.reset();
    config_.reset();
    fs::remove_all(root_);
  }
  std::string path() const { return fontListCachePath(); }
  std::string contents() const { return contents(path()); }
  static std::string contents(const std::string& file) {
    std::ifstream in(file);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  void rewrite(const std::string& text) const { std::ofstream(path(), std::ios::trunc) << text; }

  fs::path root_;
  std::optional<ScopedEnv> config_, cache_;
  std::vector<FontRecord> fonts_;
  FontListSource source_;
};

TEST_F(FontListCache, LivesInTheUsersCacheFolder) {
  EXPECT_EQ(path(), (root_ / "cache" / "quox" / "font-list").string());
}

TEST_F(FontListCache, ReadsBackTheListFontconfigGave) {
  std::vector<FontRecord> read;
  EXPECT_FALSE(readFontListCache(path(), read));  // nothing written yet
  ASSERT_TRUE(writeFontListCache(path(), fonts_, source_));
  ASSERT_TRUE(readFontListCache(path(), read));
  ASSERT_EQ(read.size(), fonts_.size());
  for (size_t i = 0; i < read.size(); ++i) {
    SCOPED_TRACE(fonts_[i].name);
    EXPECT_EQ(read[i].name, fonts_[i].name);
    EXPECT_EQ(read[i].fullName, fonts_[i].fullName);
    EXPECT_EQ(read[i].family, fonts_[i].family);
    EXPECT_EQ(read[i].style, fonts_[i].style);
    EXPECT_EQ(read[i].file, fonts_[i].file);
    EXPECT_EQ(read[i].faceIndex, fonts_[i].faceIndex);
    EXPECT_EQ(read[i].trueType, fonts_[i].trueType);
    EXPECT_EQ(read[i].openType, fonts_[i].openType);
    EXPECT_EQ(read[i].alias, fonts_[i].alias);
  }
  // OCR-B's alias travels with the list.
  bool ocrb = false;
  for (const FontRecord& r : read) ocrb |= r.name == "OCRB" && r.alias;
  EXPECT_TRUE(ocrb);
}

TEST_F(FontListCache, RefusedWhenAUserConfigurationAppears) {
  ASSERT_TRUE(writeFontListCache(path(), fonts_, source_));
  fs::create_directories(root_ / "config" / "fontconfig" / "conf.d");
  std::vector<FontRecord> read;
  EXPECT_FALSE(readFontListCache(path(), read));
  EXPECT_TRUE(read.empty());
}

TEST_F(FontListCache, RefusedWhenAFontFolderChanges) {
  ScopedEnv data("XDG_DATA_HOME", (root_ / "data").string());
  fs::create_directories(root_ / "data" / "fonts");
  FontListSource source;
  const std::vector<FontRecord> fonts = listFontsFromFontconfig(&source);
  ASSERT_TRUE(writeFontListCache(path(), fonts, source));
  std::vector<FontRecord> read;
  ASSERT_TRUE(readFontListCache(path(), read));
  std::ofstream(root_ / "data" / "fonts" / "new.ttf") << "x";
  EXPECT_FALSE(readFontListCache(path(), read = {}));
}

TEST_F(FontListCache, RefusedUnderAnotherEnvironment) {
  ASSERT_TRUE(writeFontListCache(path(), fonts_, source_));
  ScopedEnv file("FONTCONFIG_FILE", (root_ / "other.conf").string());
  std::vector<FontRecord> read;
  EXPECT_FALSE(readFontListCache(path(), read));
}

TEST_F(FontListCache, DamagedFilesAreNotUsed) {
  ASSERT_TRUE(writeFontListCache(path(), fonts_, source_));
  const std::string good = contents();
  const auto firstFont = good.find("\nfont\t") + 1;
  const auto secondFont = good.find("\nfont\t", firstFont) + 1;
  const std::string firstLine = good.substr(firstFont, secondFont - firstFont);
  const std::vector<Damage> cases = damagesOf(good, "quox font list 0", {
      {"unknown line", good.substr(0, firstFont) + "odd\tline\n" + good.substr(firstFont)},
      {"font line short of fields", good.substr(0, firstFont) + "font\tA\tB\n" + good.substr(firstFont)},
      {"out of order", good.substr(0, firstFont) + good.substr(secondFont, good.find('\n', secondFont) + 1 - secondFont) +
                           good.substr(firstFont)},
      {"font listed twice", good.substr(0, secondFont) + firstLine + good.substr(secondFont)},
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    rewrite(c.text);
    std::vector<FontRecord> read;
    EXPECT_FALSE(readFontListCache(path(), read));
    EXPECT_TRUE(read.empty());
  }
}

TEST_F(FontListCache, UnwritableFolderIsNoFailureOfTheList) {
  std::ofstream(root_ / "cache") << "a file where the folder would be";
  EXPECT_FALSE(writeFontListCache(path(), fonts_, source_));
  std::vector<FontRecord> read;
  EXPECT_FALSE(readFontListCache(path(), read));
}

// Faces found for characters their font lacks are kept beside the list, and used only
// with the list they were found in.
TEST_F(FontListCache, FallbacksReadBackWithTheirListOnly) {
  EXPECT_EQ(fontFallbackCachePath(), (root_ / "cache" / "quox" / "font-fallbacks").string());
  EXPECT_EQ(fontListStamp(path()), "");  // no list written yet
  ASSERT_TRUE(writeFontListCache(path(), fonts_, source_));
  const std::string stamp = fontListStamp(path());
  ASSERT_FALSE(stamp.empty());
  const FontFallbacks kept = {{{"OCRB", U'\u2026'}, "DejaVuSans"}, {{"IPAGothic", 0x10FFFD}, ""}};
  FontFallbacks read;
  EXPECT_FALSE(readFontFallbackCache(fontFallbackCachePath(), stamp, read));  // nothing written yet
  ASSERT_TRUE(writeFontFallbackCache(fontFallbackCachePath(), stamp, kept));
  ASSERT_TRUE(readFontFallbackCache(fontFallbackCachePath(), stamp, read));
  EXPECT_EQ(read, kept);
  // The list written anew, one face fewer: what was found with the old one is not used.
  std::vector<FontRecord> fewer(fonts_.begin() + 1, fonts_.end());
  ASSERT_TRUE(writeFontListCache(path(), fewer, source_));
  FontFallbacks other;
  EXPECT_FALSE(readFontFallbackCache(fontFallbackCachePath(), fontListStamp(path()), other));
  EXPECT_TRUE(other.empty());
}

TEST_F(FontListCache, DamagedFallbackFilesAreNotUsed) {
  ASSERT_TRUE(writeFontListCache(path(), fonts_, source_));
  const std::string stamp = fontListStamp(path());
  const std::string file = fontFallbackCachePath();
  ASSERT_TRUE(writeFontFallbackCache(file, stamp, {{{"OCRB", U'\u2026'}, "DejaVuSans"}}));
  const std::string good = contents(file);
  const size_t line = good.find("fallback\t");
  ASSERT_NE(line, std::string::npos);
  const std::vector<Damage> cases = damagesOf(good, "quox font fallbacks 0", {
      {"no list line", good.substr(0, good.find('\n') + 1) + good.substr(line)},
      {"character no number", good.substr(0, line) + "fallback\tOCRB\tx\tDejaVuSans\n" + good.substr(line)},
      {"character too large", good.substr(0, line) + "fallback\tOCRB\t123456789\tDejaVuSans\n" + good.substr(line)},
      {"fields missing", good.substr(0, line) + "fallback\tOCRB\n" + good.substr(line)},
      {"unknown line", good.substr(0, line) + "odd\tline\t1\tx\n" + good.substr(line)},
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(file, std::ios::trunc) << c.text;
    FontFallbacks read;
    EXPECT_FALSE(readFontFallbackCache(file, stamp, read));
    EXPECT_TRUE(read.empty());
  }
}

}  // namespace
}  // namespace quox::host
