// Host preferences persist across host lives and survive bad files.
#include "host/app/preferences.h"
#include "host/sdk/AIPanel.h"
#include "host/sdk/AIPreference.h"
#include "host_fixture.h"
#include "tests/support/file_limits.h"

#include <fstream>
#include <sstream>

namespace quox::host::testing {
namespace {

using HostPreferences = HostTest;

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

TEST_F(HostPreferences, ValuesOfEveryTypePersistAcrossTwoHostLives) {
  ASSERT_EQ(loadSample(), kNoErr);
  ASSERT_EQ(host_->chooseMenuItem("Sample_Count"), kNoErr);
  ASSERT_EQ(sAIPreference->PutStringPreference("BarcodeQUOX6_GenPrefs_ZLM", "MenuOrder2", "26,25\t|\\\n"), kNoErr);
  ASSERT_EQ(sAIPreference->PutBooleanPreference("BarcodeQUOX6_GenPrefs_ZLM", "MenuOrderFixed2", true), kNoErr);
  ASSERT_EQ(sAIPreference->PutRealPreference("p", "r", 0.1), kNoErr);
  ASSERT_EQ(sAIPreference->PutPointPreference("__ZoLM_BCQUOX6_v6_PrefsPrefix__", "Location", AIPoint{-5, 640}), kNoErr);
  startHost();  // the second life
  ASSERT_EQ(loadSample(), kNoErr);
  ASSERT_EQ(host_->chooseMenuItem("Sample_Count"), kNoErr);
  ai_int32 count = 0;
  ASSERT_EQ(sAIPreference->GetIntegerPreference("SamplePlugin_Prefs", "Count", count), kNoErr);
  EXPECT_EQ(count, 2);
  std::string order;
  ASSERT_EQ(sAIPreference->GetStringPreference("BarcodeQUOX6_GenPrefs_ZLM", "MenuOrder2", order), kNoErr);
  EXPECT_EQ(order, "26,25\t|\\\n");
  AIBoolean fixed = false;
  ASSERT_EQ(sAIPreference->GetBooleanPreference("BarcodeQUOX6_GenPrefs_ZLM", "MenuOrderFixed2", fixed), kNoErr);
  EXPECT_TRUE(fixed);
  AIReal r = 0;
  ASSERT_EQ(sAIPreference->GetRealPreference("p", "r", r), kNoErr);
  EXPECT_EQ(r, 0.1);
  AIPoint where;
  ASSERT_EQ(sAIPreference->GetPointPreference("__ZoLM_BCQUOX6_v6_PrefsPrefix__", "Location", where), kNoErr);
  EXPECT_EQ(where, (AIPoint{-5, 640}));
}

TEST_F(HostPreferences, AMissingOrMistypedPreferenceLeavesTheValueAlone) {
  ASSERT_EQ(loadSample(), kNoErr);
  ai_int32 v = 7;
  EXPECT_EQ(sAIPreference->GetIntegerPreference("none", "here", v), kNoSuchPreferenceErr);
  EXPECT_EQ(v, 7);
  ASSERT_EQ(sAIPreference->PutStringPreference("a", "b", "text"), kNoErr);
  EXPECT_EQ(sAIPreference->GetIntegerPreference("a", "b", v), kNoSuchPreferenceErr);
  EXPECT_EQ(v, 7);
}

TEST_F(HostPreferences, ThePanelLocationComesBackAtTheNextStart) {
  ASSERT_EQ(loadSample(), kNoErr);
  ASSERT_EQ(host_->chooseMenuItem("Sample_ShowPanel"), kNoErr);
  ASSERT_EQ(sAIPanel->Move(host_->findPanel("サンプル"), AIPoint{321, 123}), kNoErr);
  startHost();
  ASSERT_EQ(loadSample(), kNoErr);
  ASSERT_EQ(host_->chooseMenuItem("Sample_ShowPanel"), kNoErr);
  AIPoint where;
  ASSERT_EQ(sAIPanel->GetPosition(host_->findPanel("サンプル"), where), kNoErr);
  EXPECT_EQ(where, (AIPoint{321, 123}));
}

TEST_F(HostPreferences, BrokenLinesAreSkippedAndTheRestIsRead) {
  std::string path = host_->preferencesFile();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  {
    std::ofstream out(path, std::ios::binary);
    out << "# header\ni\tp\tgood\t42\nnonsense line\nx\tp\tbadtype\t1\nb\tp\ttrunc\n\n";
  }
  PreferenceStore store;
  store.load(path);
  ASSERT_NE(store.find("p", "good"), nullptr);
  EXPECT_EQ(store.find("p", "good")->text, "42");
  EXPECT_EQ(store.size(), 1u);
}

TEST_F(HostPreferences, EachLineFormReadsAsItWasWritten) {
  struct Case {
    const char* file;
    const char* prefix;
    const char* suffix;
    char type;
    const char* text;  // nullptr: nothing is read
  };
  const Case cases[] = {
      {"s\tp\tk\tvalue\n", "p", "k", 's', "value"},
      {"s\tp\tk\tno final line break", "p", "k", 's', "no final line break"},
      {"s\tp\tk\t\n", "p", "k", 's', ""},  // an empty value ends in its tab
      {"s\tp\tk\t", "p", "k", 's', ""},
      {"s\t\t\t\n", "", "", 's', ""},
      {"s\tp\\tq\tk\\\\\ta\\tb\\nc\\rd\\\\e\\\n", "p\tq", "k\\", 's', "a\tb\nc\rd\\e\\"},
      {"s\tp\tk\tcr kept\r\n", "p", "k", 's', "cr kept\r"},
      {"r\tp\tk\t1\nr\tp\tk\t2\n", "p", "k", 'r', "2"},  // the last of a key wins
      {"\n\n# s\tp\tk\tv\ni\tp\tk\t-3\n\n", "p", "k", 'i', "-3"},
      {"s\tp\tk\tv\textra\n", "p", "k", 's', nullptr},  // five fields
      {"s\tp\tk\n", "p", "k", 's', nullptr},            // three fields
      {"ss\tp\tk\tv\n", "p", "k", 's', nullptr},
      {"\tp\tk\tv\n", "p", "k", 's', nullptr},
      {"x\tp\tk\tv\n", "p", "k", 's', nullptr},
      {"", "p", "k", 's', nullptr},
  };
  const std::string path = (root_ / "config" / "lines.txt").string();
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(std::string(c.file)));
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << c.file;
    }
    PreferenceStore store;
    store.load(path);
    const PreferenceStore::Value* v = store.find(c.prefix, c.suffix);
    if (!c.text) {
      EXPECT_EQ(store.size(), 0u);
      continue;
    }
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(store.size(), 1u);
    EXPECT_EQ(v->type, c.type);
    EXPECT_EQ(v->text, c.text);
  }
  PreferenceStore missing;
  missing.load((root_ / "config" / "none.txt").string());
  EXPECT_EQ(missing.size(), 0u);
}

TEST_F(HostPreferences, AFailedWriteKeepsTheOldFile) {
  PreferenceStore store;
  std::string path = (root_ / "config" / "prefs.txt").string();
  store.load(path);
  ASSERT_EQ(store.put("p", "s", 's', "first"), kNoErr);
  std::string before = slurp(path);
  // The disk fills up while the new file is written.
  const int code = testing_support::runWithFileSizeLimit(before.size(), [&] {
    return store.put("p", "s", 's', "second" + std::string(before.size(), 'x')) == kFileIOErr ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(slurp(path), before);
  EXPECT_EQ(testing_support::folderNames((root_ / "config").string()), std::vector<std::string>{"prefs.txt"});
  EXPECT_EQ(store.put("p", "s", 's', "second"), kNoErr);
  EXPECT_NE(slurp(path).find("second"), std::string::npos);
}

TEST_F(HostPreferences, AValuePutAgainUnchangedDoesNotRewriteTheFile) {
  PreferenceStore store;
  std::string path = (root_ / "config" / "prefs.txt").string();
  store.load(path);
  for (const char* text : {"", "kept"}) {
    SCOPED_TRACE(text);
    ASSERT_EQ(store.put("p", text, 's', text), kNoErr);
    ASSERT_TRUE(std::filesystem::remove(path));  // a new value was written: the file is there
    ASSERT_EQ(store.put("p", text, 's', text), kNoErr);
    EXPECT_FALSE(std::filesystem::exists(path));
    ASSERT_EQ(store.put("p", text, 'i', text), kNoErr);  // another type is a change
    EXPECT_TRUE(std::filesystem::exists(path));
  }
}

}  // namespace
}  // namespace quox::host::testing
