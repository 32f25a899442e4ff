// The factory preset files shipped in resources/QUOX6_Default_Settings are what
// the registered kinds' default set-ups write. After a change of factory values,
// run this test once with QUOX_WRITE_FACTORY_PRESETS=1 to write the files anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "foundation/factory_presets.h"
#include "foundation/global_fields.h"
#include "foundation/preset_file.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "host/io/fonts.h"
#include "shell/prefs_record.h"
#include "foundation/quox_globals.h"
#include "symbologies/databar/databar_params.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/linear/linear_registry.h"
#include "symbologies/matrix2d/dm_pdf417_registry.h"
#include "symbologies/matrix2d/qr_params.h"
#include "tests/host/doc_fixture.h"

namespace quox {
namespace {

namespace fs = std::filesystem;

// Each family's registration: a family that lands adds its line here.
ASErr (*const kRegisterFamilies[])() = {
    ean_upc::registerEanUpcSymbologies,
    registerLinearSymbologies,
    registerDataBarSymbologies,
    registerQRSymbologies,
    registerDataMatrixPDF417Symbologies,
};

// The files made by set-ups outside the symbology table.
std::vector<FactoryPresetRecipe> otherRecipes() {
  FactoryPresetRecipe prefs;
  prefs.presetFileName = kPrefsPresetFileName;
  prefs.recordSize = sizeof(QUOXPrefsData);
  prefs.setup = [](void* r) { return setupDefaultParms_QUOXCPrefs(nullptr, static_cast<QUOXPrefsData*>(r)); };
  return {prefs};
}

std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t cr; (cr = text.find('\r', at)) != std::string::npos; at = cr + 1) lines.push_back(text.substr(at, cr - at));
  lines.push_back(text.substr(at));
  return lines;
}

bool isInteger(const std::string& v) {
  return !v.empty() && v.find_first_not_of("-0123456789") == std::string::npos;
}

// The host font list index of a face, as this machine lists its fonts.
long fontListIndex(const std::string& face) {
  const host::FontRecord* font = host::findFont(face);
  const auto& list = host::fontList();
  for (size_t i = 0; font && i < list.size(); ++i)
    if (list[i] == font) return long(i);
  return -1;
}

// The file as made, where a font list index may differ: the index belongs to the
// machine that made the file (its installed fonts), and the pages find a font by
// its face name. A line may differ only in an integer that is, on this machine,
// the index of a face the file names.
::testing::AssertionResult sameFactoryFile(const std::string& shipped, const std::string& made) {
  const std::vector<std::string> a = linesOf(shipped), b = linesOf(made);
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "line counts differ";
  std::set<long> indexes;
  for (const std::string& line : b) {
    const size_t tab = line.find('\t');
    if (tab != std::string::npos && fontListIndex(line.substr(tab + 1)) >= 0)
      indexes.insert(fontListIndex(line.substr(tab + 1)));
  }
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    const size_t ta = a[i].find('\t'), tb = b[i].find('\t');
    const bool fontIndex = ta != std::string::npos && tb == ta && a[i].compare(0, ta, b[i], 0, tb) == 0 &&
                           isInteger(a[i].substr(ta + 1)) && isInteger(b[i].substr(tb + 1)) &&
                           indexes.count(std::stol(b[i].substr(tb + 1)));
    if (!fontIndex) return ::testing::AssertionFailure() << "shipped \"" << a[i] << "\", made \"" << b[i] << "\"";
  }
  return ::testing::AssertionSuccess();
}

class FactoryPresets : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();  // a CMYK document: the factory colours are process black
    globals_ = std::make_unique<QuoxGlobals>();
    saved_ = g;
    g = globals_.get();
    savedFoundation_ = foundationGlobals();
    scratch_ = fs::temp_directory_path() / ("quox_factory_" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    for (auto reg : kRegisterFamilies) ASSERT_EQ(reg(), kNoErr);
  }
  void TearDown() override {
    foundationGlobals() = savedFoundation_;
    g = saved_;
    fs::remove_all(scratch_);
    DocTest::TearDown();
  }
  static fs::path shipped() {
    return fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources" / kPresetDefaultFolderName;
  }
  std::vector<FactoryPresetRecipe> recipes() const {
    std::vector<FactoryPresetRecipe> all;
    for (int k = 0; k < kBarcodeKindCount; ++k) {
      FactoryPresetRecipe r;
      if (!factoryRecipeOfKind(k, &r)) continue;
      all.push_back(r);
    }
    for (const FactoryPresetRecipe& r : otherRecipes()) all.push_back(r);
    return all;
  }
  static std::string readFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

  std::unique_ptr<QuoxGlobals> globals_;
  QuoxGlobals* saved_ = nullptr;
  FoundationGlobals savedFoundation_;
  fs::path scratch_;
};

TEST_F(FactoryPresets, EveryRegisteredKindShipsWhatItsDefaultSetUpWrites) {
  const bool write = std::getenv("QUOX_WRITE_FACTORY_PRESETS") != nullptr;
  for (const FactoryPresetRecipe& r : recipes()) {
    SCOPED_TRACE(r.presetFileName);
    std::string made;
    ASSERT_EQ(makeFactoryPresetFile(r, scratch_.string() + "/", &made), kNoErr);
    const fs::path file = shipped() / r.presetFileName;
    if (write) {
      std::ofstream(file, std::ios::binary | std::ios::trunc) << made;
      continue;
    }
    ASSERT_TRUE(fs::exists(file)) << "not shipped; write it with QUOX_WRITE_FACTORY_PRESETS=1";
    EXPECT_TRUE(sameFactoryFile(readFile(file), made)) << "out of date; write it anew with QUOX_WRITE_FACTORY_PRESETS=1";
  }
}

TEST_F(FactoryPresets, EveryShippedFileIsAValidPresetFileOfTheTable) {
  const std::set<std::string> known(gPresetFileName, gPresetFileName + kPresetFileCount);
  int files = 0;
  for (const auto& entry : fs::directory_iterator(shipped())) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    ++files;
    EXPECT_TRUE(known.count(name));
    EXPECT_EQ(checkPresetFile(entry.path().c_str()), kNoErr);
    ai_int16 users = -1;
    EXPECT_EQ(pickupPresetName(entry.path().c_str(), nullptr, &users), kNoErr);
    EXPECT_EQ(users, 0) << "factory files hold the two fixed blocks only";
    const std::string bytes = readFile(entry.path());
    EXPECT_EQ(bytes.find("$\tDefault Setting\r"), bytes.find("$\t"));
    EXPECT_NE(bytes.find("$\tLast Setting\r"), std::string::npos);
  }
  EXPECT_TRUE(fs::exists(shipped() / gPresetFileName[0])) << "the first use needs the JAN-13 file";
  EXPECT_GE(files, 1);
}

TEST_F(FactoryPresets, TheCode128PageAndTheGS1128PageShipDifferentFiles) {
  FactoryPresetRecipe code128, gs1128;
  ASSERT_TRUE(factoryRecipeOfKind(8, &code128));
  ASSERT_TRUE(factoryRecipeOfKind(9, &gs1128));
  std::string a, b;
  ASSERT_EQ(makeFactoryPresetFile(code128, scratch_.string() + "/", &a), kNoErr);
  ASSERT_EQ(makeFactoryPresetFile(gs1128, scratch_.string() + "/", &b), kNoErr);
  EXPECT_NE(a.find("QUOX5_PST_CODE128.txt"), std::string::npos);
  EXPECT_NE(b.find("QUOX5_PST_EAN128.txt"), std::string::npos);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace quox
