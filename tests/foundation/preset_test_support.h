// Test support for the preset store: a temporary settings folder, a small test
// kind registered for one file name, and file helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/global_fields.h"
#include "foundation/preset_store.h"

namespace quox::testing_presets {

constexpr const char* kTestFile = "QUOX5_PST_CODE39.txt";

struct TestRecord {
  PresetRecordHead head{};
  int32_t number = 7;
  char text[64] = "factory";
  unsigned char flag = 0;
  double real = 1.5;
};

inline void writeTestBlock(char* block, const void* record) {
  const auto* r = static_cast<const TestRecord*>(record);
  setHeader_toBlockData(block, r->head.presetName);
  setTagValue_toBlockData(block, "A", kPresetInt, &r->number);
  setTagValue_toBlockData(block, "B", kPresetCString, r->text);
  setTagValue_toBlockData(block, "C", kPresetFlag, &r->flag);
  setTagValue_toBlockData(block, "D", kPresetDouble, &r->real);
}

inline void readTestBlock(const char* block, void* record, ai_int16) {
  auto* r = static_cast<TestRecord*>(record);
  getTagValue_fromBlockData(block, "A", kPresetInt, &r->number, sizeof r->number);
  getTagValue_fromBlockData(block, "B", kPresetCString, r->text, sizeof r->text);
  getTagValue_fromBlockData(block, "C", kPresetFlag, &r->flag, sizeof r->flag);
  getTagValue_fromBlockData(block, "D", kPresetDouble, &r->real, sizeof r->real);
}

inline std::vector<std::string>& alerts() {
  static std::vector<std::string> list;
  return list;
}

inline std::string readAll(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

inline void writeAll(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

// "$" TAB name CR, then the given key lines, each ending with `eol`.
inline std::string block(const std::string& name, const std::vector<std::string>& lines = {},
                         const std::string& eol = "\r") {
  std::string b = "$\t" + name + eol;
  for (const std::string& l : lines) b += l + eol;
  return b;
}

inline std::string fileHeader(const char* signature = kPresetSignature, const char* name = kTestFile) {
  return std::string(signature) + "\t" + name + "\r";
}

// A file of the two fixed blocks and the named user presets.
inline std::string presetFile(const std::vector<std::string>& users, const char* signature = kPresetSignature) {
  std::string f = fileHeader(signature) + block("Default Setting", {"A\t1"}) + block("Last Setting", {"A\t2"});
  for (const std::string& u : users) f += block(u, {"A\t" + std::to_string(u.size())});
  return f;
}

class PresetStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_presets_" + std::to_string(::getpid()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    FoundationGlobals& g = foundationGlobals();
    g = FoundationGlobals{};
    g.userSettingsPath = dir_.string() + "/";
    registerPresetBlockPair(kTestFile, &writeTestBlock, &readTestBlock);
    alerts().clear();
    setPresetAlertProc([](const char* m) { alerts().push_back(m); });
    std::strcpy(record_.head.presetFileName, kTestFile);
  }
  void TearDown() override {
    setPresetAlertProc(nullptr);
    std::filesystem::remove_all(dir_);
  }
  std::filesystem::path file(const char* name = kTestFile) const { return dir_ / name; }
  std::string path(const char* name = kTestFile) const { return file(name).string(); }
  std::vector<std::string> names(const char* name = kTestFile) const {
    std::string list;
    ai_int16 count = -1;
    EXPECT_EQ(pickupPresetName(path(name).c_str(), &list, &count), kNoErr);
    std::vector<std::string> out;
    if (count == 0) return out;
    std::stringstream s(list);
    for (std::string n; std::getline(s, n, '\t');) out.push_back(n);
    EXPECT_EQ(int(out.size()), count);
    return out;
  }

  std::filesystem::path dir_;
  TestRecord record_;
};

}  // namespace quox::testing_presets
