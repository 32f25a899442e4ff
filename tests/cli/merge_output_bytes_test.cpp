// The bytes of a large merge output stay as they were when the writer and the art
// creation are made faster: 1,000 records of three texts and a JAN-13 on added artboards,
// written as one SVG, compared by length and FNV-1a hash (32 MB: too big to keep as a
// file, and any byte changed shows).
//
// The writer has since learnt two shorter forms that older builds read as well: a path
// segment whose handles lie on its anchor is written as "x y corner;" and SVG's initial
// line cap, join and miter limit are left out. It also writes what viewers need: dashes
// as stroke-dasharray beside the host's own, and texts' content without the whitespace
// they would draw. The file is turned back into the older form (svgInOlderForm) and
// compared with the figures of the writer before those forms, so every other byte is
// held as before; the new file's own figures are checked too.
// The cells are 28 points high, so that all five rows lie on the label's artboard (a
// run with cells outside it is refused); the figures are those of that run.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/model/document.h"
#include "tests/cli/run_quox.h"
#include "tests/support/svg_view.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

// The records bench/merge_process.sh makes: a name, a company, a JAN-13 with its check
// digit and a colour letter.
std::string labelRecords(int count) {
  std::string out;
  for (int r = 1; r <= count; ++r) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "49123%07d", r);
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (digits[i] - '0') * (i % 2 ? 3 : 1);
    out += "Name " + std::to_string(r) + "\tCompany " + std::to_string(r) + "\t" + digits +
           std::to_string((10 - sum % 10) % 10) + "\tG\t" + (r < count ? "\n" : "");
  }
  return out;
}

uint64_t fnv1a(const std::string& bytes) {
  uint64_t h = 0xcbf29ce484222325ull;
  for (unsigned char c : bytes) {
    h ^= c;
    h *= 0x100000001b3ull;
  }
  return h;
}

// `count` records merged as bench/merge_process.sh does, in a fresh folder `name` of the
// temporary one; the file written (empty when the merge failed) and what quox said.
struct Merged {
  fs::path dir;
  std::string bytes;
  std::string said;
};
Merged mergeLabels(const char* name, int count) {
  Merged m{fs::temp_directory_path() / (name + std::to_string(::getpid())), {}, {}};
  fs::remove_all(m.dir);
  fs::create_directories(m.dir);
  setenv("XDG_CONFIG_HOME", (m.dir / "config").c_str(), 1);
  setenv("HOME", m.dir.c_str(), 1);
  setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  const fs::path templ = m.dir / "label_template.svg";
  fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/label_template.svg", templ);
  std::ofstream(m.dir / "data.tsv", std::ios::binary) << labelRecords(count);
  const fs::path out = m.dir / "out.svg";
  if (runQuox({"merge", templ.string(), "--data", (m.dir / "data.tsv").string(), "--artboards", "--columns", "4",
               "--rows", "5", "--cell-width", "40", "--cell-height", "28", "--quiet", "--skip-bad", "-o", out.string()},
              &m.said) == 0) {
    std::ifstream in(out, std::ios::binary);
    m.bytes.assign(std::istreambuf_iterator<char>(in), {});
  }
  quox::host::closeAllDocuments();
  fs::remove_all(m.dir);
  return m;
}

TEST(QuoxMergeOutput, ThousandRecordsOnArtboardsKeepEveryByte) {
  const Merged m = mergeLabels("quox_mob_", 1000);
  ASSERT_FALSE(m.bytes.empty()) << m.said;
  EXPECT_NE(m.said.find("1000 records placed on 50 pages, 49 artboards added"), std::string::npos) << m.said;
  EXPECT_EQ(m.bytes.size(), 24956067u);
  EXPECT_EQ(fnv1a(m.bytes), 2167492169010632521ull);
  const std::string older = quox::test::svgInOlderForm(m.bytes);
  EXPECT_EQ(older.size(), 32641979u);
  EXPECT_EQ(fnv1a(older), 11321713584522849727ull);
}

// A page of merged labels looks the same in a viewer in the shorter forms as in the older
// one, and its barcodes scan there.
TEST(QuoxMergeOutput, APageDrawsInAViewerAsTheOlderFormDid) {
  const Merged m = mergeLabels("quox_mov_", 20);
  ASSERT_FALSE(m.bytes.empty()) << m.said;
  const std::string older = quox::test::svgInOlderForm(m.bytes);
  ASSERT_LT(m.bytes.size(), older.size());
  const quox::test::SvgPixels now = quox::test::renderSvgWithLibrsvg(m.bytes, 960, 600);
  const quox::test::SvgPixels before = quox::test::renderSvgWithLibrsvg(older, 960, 600);
  ASSERT_EQ(now.error, "");
  ASSERT_EQ(before.error, "");
  EXPECT_TRUE(now.argb == before.argb);
  // The right-hand column's symbols stand clear of the labels drawn over the others.
  const std::vector<quox::test::Decoded> read = quox::test::readSymbols(quox::test::grayOnWhite(now));
  for (const char* reader : {"zxing", "zbar"}) {
    const std::vector<std::string> texts = quox::test::textsOf(read, reader);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "4912300000047"), texts.end())
        << reader << ": " << ::testing::PrintToString(texts);
  }
}

// Labels laid over several artboards are all in view: a viewer shows the SVG's viewBox,
// which spans every artboard, so a label on the last one scans as well as one on the first.
TEST(QuoxMergeOutput, LabelsOnEveryArtboardAreInTheViewersPicture) {
  const Merged m = mergeLabels("quox_mva_", 45);
  ASSERT_FALSE(m.bytes.empty()) << m.said;
  ASSERT_NE(m.said.find("45 records placed on 3 pages, 2 artboards added"), std::string::npos) << m.said;
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(m.bytes.c_str() + m.bytes.find(" width=\""), " width=\"%lfpt\" height=\"%lfpt\"", &w, &h), 2);
  const double scale = 4;  // pixels per point: a JAN-13 module takes almost 4
  const quox::test::SvgPixels view = quox::test::renderSvgWithLibrsvg(m.bytes, int(w * scale), int(h * scale));
  ASSERT_EQ(view.error, "");
  const std::vector<quox::test::Decoded> read = quox::test::readSymbols(quox::test::grayOnWhite(view));
  // The right-hand column stands clear of the labels drawn over the others: records 4 on
  // the first artboard and 44 on the last.
  for (const char* code : {"4912300000047", "4912300000443"}) {
    for (const char* reader : {"zxing", "zbar"}) {
      const std::vector<std::string> texts = quox::test::textsOf(read, reader);
      EXPECT_NE(std::find(texts.begin(), texts.end(), code), texts.end())
          << code << ", " << reader << ": " << ::testing::PrintToString(texts);
    }
  }
}

// The program restarts `quox merge` once with the allocator's huge-page setting: the
// restarted run gets the same arguments and standard input, and a setting the user made
// is kept as it is.
TEST(QuoxMergeOutput, TheProgramsRestartKeepsArgumentsAndStandardInput) {
  const fs::path dir = fs::temp_directory_path() / ("quox_mor_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path templ = dir / "label_template.svg";
  fs::copy_file(fs::path(QUOX_TEST_DATA) / "merge/label_template.svg", templ);
  std::ofstream(dir / "data.tsv", std::ios::binary) << labelRecords(30);
  const std::string env = "HOME='" + dir.string() + "' XDG_CONFIG_HOME='" + (dir / "config").string() +
                          "' QUOX_PLUGIN_DIR='" +
                          (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").string() + "' ";
  for (const char* tunables : {"", "GLIBC_TUNABLES=glibc.malloc.hugetlb=0 "}) {
    SCOPED_TRACE(tunables);
    fs::remove(dir / "out.svg");
    std::string said;
    EXPECT_EQ(quox::cli_testing::runShell(std::string(tunables) + env + "'" QUOX_EXECUTABLE "' merge '" +
                                              templ.string() + "' --data - --artboards --columns 4 --rows 5 " +
                                              "--cell-width 40 --cell-height 28 -o '" + (dir / "out.svg").string() +
                                              "' < '" + (dir / "data.tsv").string() + "'",
                                          &said),
              0)
        << said;
    EXPECT_NE(said.find("30 records placed on 2 pages"), std::string::npos) << said;
    EXPECT_TRUE(fs::exists(dir / "out.svg"));
  }
  fs::remove_all(dir);
}

}  // namespace
