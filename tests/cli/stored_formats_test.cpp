// The stored forms of every kind's record do not move: for the factory record and
// for a record moved off it, the art tags and the preset block each kind writes,
// and the tags of a barcode generated from the factory record, are compared with
// files kept in tests/data/stored_formats. After a deliberate change of a stored
// form, run this test once with QUOX_WRITE_STORED_FORMATS=1 to write them anew.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/global_fields.h"
#include "foundation/ocr_font.h"
#include "foundation/preset_block.h"
#include "foundation/preset_store.h"
#include "foundation/quox_globals.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AITag.h"
#include "symbologies/databar/databar_params.h"
#include "symbologies/ean_upc/register.h"
#include "symbologies/linear/linear_registry.h"
#include "symbologies/matrix2d/dm_pdf417_registry.h"
#include "symbologies/matrix2d/qr_params.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/global_art.h"

namespace quox {
namespace {

namespace fs = std::filesystem;

ASErr (*const kFamilies[])() = {
    ean_upc::registerEanUpcSymbologies, registerLinearSymbologies, registerDataBarSymbologies,
    registerQRSymbologies,              registerDataMatrixPDF417Symbologies,
};

// A zeroed record as a page allocates it, its head naming the kind's preset files.
struct Record {
  explicit Record(const SymbologyKind& kind) : bytes((kind.ops.recordSize + 15) / 16) {
    auto* head = reinterpret_cast<PresetRecordHead*>(data());
    std::snprintf(head->presetFileName, sizeof head->presetFileName, "%s", kind.presetFileName);
    std::snprintf(head->oldPresetFileName, sizeof head->oldPresetFileName, "%s",
                  kind.oldPresetFileName ? kind.oldPresetFileName : "");
  }
  void* data() { return bytes.data(); }
  std::vector<std::max_align_t> bytes;
};

std::string escaped(const std::string& s) {
  std::string out;
  char hex[8];
  for (unsigned char c : s) {
    if (c == '\\' || c < 0x20 || c == 0x7f) {
      std::snprintf(hex, sizeof hex, "\\x%02x", c);
      out += hex;
    } else {
      out += char(c);
    }
  }
  return out;
}

// Every tag of art in its order: name, type and value, one a line.
std::string tagText(AIArtHandle art) {
  std::ostringstream out;
  int32_t count = 0;
  EXPECT_EQ(sAITag->CountTags(art, &count), kNoErr);
  for (int32_t n = 0; n < count; ++n) {
    const char* name = nullptr;
    const char* type = nullptr;
    sAITag->GetNthTag(art, n, &name);
    sAITag->GetTagType(art, name, &type);
    out << escaped(name) << "\t" << type << "\t";
    if (std::strcmp(type, kTagString) == 0) {
      const char* v = nullptr;
      sAITag->GetTag(art, name, type, &v);
      out << escaped(v);
    } else if (std::strcmp(type, kTagInteger) == 0) {
      int32_t v = 0;
      sAITag->GetTag(art, name, type, &v);
      out << v;
    } else if (std::strcmp(type, kTagReal) == 0) {
      AIReal v = 0;
      sAITag->GetTag(art, name, type, &v);
      char buf[40];
      std::snprintf(buf, sizeof buf, "%.17g", double(v));
      out << buf;
    } else {
      AIBoolean v = false;
      sAITag->GetTag(art, name, type, &v);
      out << int(v);
    }
    out << "\n";
  }
  return out.str();
}

// The block one line a line (the block ends its lines with CR).
std::string blockText(const SymbologyOps& ops, const void* record) {
  std::vector<char> block(kPresetBlockDataSize, 0);
  ops.setPresetBlockData(block.data(), record);
  const std::string s(block.data());
  std::string out;
  size_t at = 0;
  for (size_t cr; (cr = s.find('\r', at)) != std::string::npos; at = cr + 1) out += escaped(s.substr(at, cr - at)) + "\n";
  if (at < s.size()) out += escaped(s.substr(at)) + " (no CR)\n";
  return out;
}

// The keys under which each kind stores a font as its position in the host's font
// list. The position depends on the fonts installed on the machine, so the kept text
// names the font found there instead, and a moved record keeps the position.
struct FontPositionKeys {
  const char* kind;
  std::vector<std::string> keys;
};
const FontPositionKeys kFontPositionKeys[] = {
    {"book", {"V", "k", "o"}},   {"codabar", {"T"}},         {"code11", {"Q"}},
    {"code128", {"P"}},          {"code39", {"S"}},          {"code93", {"S"}},
    {"databar", {"Q", "q"}},     {"databar-expanded", {"Q", "q"}}, {"databar-limited", {"Q", "q"}},
    {"datamatrix", {"P"}},       {"gs1-128", {"P"}},         {"i2of5", {"Q"}},
    {"industrial2of5", {"Q"}},   {"itf", {"Q"}},             {"jan13", {"R"}},
    {"jan8", {"R"}},             {"japanpost", {"O"}},       {"magazine", {"R", "r"}},
    {"matrix2of5", {"Q"}},       {"microqr", {"c"}},         {"msi", {"Q"}},
    {"nec2of5", {"Q"}},          {"pdf417", {"P"}},          {"postnet", {"O"}},
    {"qr", {"c"}},               {"upca", {"R"}},            {"upce", {"R"}},
};

const std::vector<std::string>& fontPositionKeys(const char* kind) {
  static const std::vector<std::string> none;
  for (const FontPositionKeys& k : kFontPositionKeys)
    if (std::strcmp(k.kind, kind) == 0) return k.keys;
  return none;
}

bool isFontPositionKey(const std::vector<std::string>& keys, const std::string& key) {
  return std::find(keys.begin(), keys.end(), key) != keys.end();
}

// "<font NAME>" for the font at a list position of this machine.
std::string fontAt(const std::string& value) {
  char* end = nullptr;
  const long position = std::strtol(value.c_str(), &end, 10);
  AIFontKey font = nullptr;
  char name[256] = {};
  if (value.empty() || *end || position < 0 || position > INT16_MAX ||
      fontAtListPosition(int16_t(position), &font) || sAIFont->GetFontName(font, name, sizeof name))
    return "<no font at list position " + value + ">";
  return std::string("<font ") + name + ">";
}

// The text with each font position replaced by the font's name. Preset block lines
// read "KEY\x09VALUE", tag lines "KEY\tTYPE\tVALUE".
std::string withFontNames(const std::string& text, const std::vector<std::string>& keys) {
  std::istringstream in(text);
  std::string out;
  for (std::string line; std::getline(in, line);) {
    const size_t tag = line.find('\t');
    const size_t sep = tag != std::string::npos ? line.rfind('\t') + 1 : line.find("\\x09");
    const std::string key = line.substr(0, tag != std::string::npos ? tag : sep);
    if (sep != std::string::npos && isFontPositionKey(keys, key)) {
      const size_t at = tag != std::string::npos ? sep : sep + 4;
      line = line.substr(0, at) + fontAt(line.substr(at));
    }
    out += line + "\n";
  }
  return out;
}

// A value moved off its factory setting in a way every reader accepts or ignores
// alike: numbers step by one (flags flip), texts gain a digit. Colours, font
// positions and the block's header stay, since they name things of this machine.
std::string movedValue(const std::string& key, const std::string& value, const std::vector<std::string>& fontKeys) {
  if (isFontPositionKey(fontKeys, key)) return value;
  if (value.empty()) return "7";
  if (key.find("olor") != std::string::npos || key.find("ont") != std::string::npos) return value;
  char* end = nullptr;
  const long n = std::strtol(value.c_str(), &end, 10);
  if (*end == 0) return std::to_string(n == 1 ? 0 : n == 0 ? 1 : n + 1);
  const double d = std::strtod(value.c_str(), &end);
  if (*end == 0) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%g", d + 0.25);
    return buf;
  }
  return value + "1";
}

std::string movedBlock(const std::string& block, const std::vector<std::string>& fontKeys) {
  std::string out;
  size_t at = 0;
  for (size_t cr; (cr = block.find('\r', at)) != std::string::npos; at = cr + 1) {
    const std::string line = block.substr(at, cr - at);
    const size_t tab = line.find('\t');
    if (tab == std::string::npos || line[0] == '$')
      out += line;
    else
      out += line.substr(0, tab + 1) + movedValue(line.substr(0, tab), line.substr(tab + 1), fontKeys);
    out += '\r';
  }
  return out;
}

class StoredFormats : public test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals_ = std::make_unique<QuoxGlobals>();
    saved_ = g;
    g = globals_.get();
    savedFoundation_ = foundationGlobals();
    scratch_ = fs::temp_directory_path() / ("quox_stored_" + std::to_string(::getpid()));
    fs::remove_all(scratch_);
    fs::create_directories(scratch_);
    foundationGlobals().userSettingsPath = scratch_.string() + "/";
    foundationGlobals().installValid_f = true;
    for (auto reg : kFamilies) ASSERT_EQ(reg(), kNoErr);
  }
  void TearDown() override {
    foundationGlobals() = savedFoundation_;
    g = saved_;
    fs::remove_all(scratch_);
    DocTest::TearDown();
  }

  // Tags of a record written on a fresh path.
  std::string writtenTags(const SymbologyKind& kind, void* record) {
    g->paramsSlots[kind.panelKind] = record;
    AIArtHandle art = rect(0, 10, 10, 0);
    EXPECT_EQ(kind.ops.setTagParams(art, record), kNoErr);
    return tagText(art);
  }

  // What a kind stores, in one text.
  std::string storedText(const SymbologyKind& kind) {
    const SymbologyOps& ops = kind.ops;
    std::string out;
    Record factory(kind);
    EXPECT_EQ(ops.setupDefaultParms(factory.data()), kNoErr);
    out += "== factory preset block\n" + blockText(ops, factory.data());
    out += "== factory tags\n" + writtenTags(kind, factory.data());

    std::vector<char> block(kPresetBlockDataSize, 0);
    ops.setPresetBlockData(block.data(), factory.data());
    const std::string moved = movedBlock(block.data(), fontPositionKeys(kind.cliName));
    Record other(kind);
    EXPECT_EQ(ops.setupDefaultParms(other.data()), kNoErr);
    ops.getPresetBlockData(moved.c_str(), other.data(), 0);
    out += "== moved preset block\n" + blockText(ops, other.data());
    out += "== moved tags\n" + writtenTags(kind, other.data());

    g->paramsSlots[kind.panelKind] = factory.data();
    g->currentBCKind = kind.panelKind;
    g->currentBCParams = factory.data();
    const MadeCode made = ops.makeupCode ? ops.makeupCode(factory.data()) : MadeCode{};
    if (ops.generateBarcode && made) {
      publishComposedCode(made.code);  // the page's data ready, as the page publishes them
      g->liveBCArt = nullptr;
      EXPECT_EQ(ops.generateBarcode(factory.data(), nullptr, quox::test::shownCode(), quox::test::globalArtArea()), kNoErr);
      if (g->liveBCArt) out += "== generated barcode tags\n" + tagText(g->liveBCArt);
    }
    g->paramsSlots[kind.panelKind] = nullptr;
    g->currentBCParams = nullptr;
    return withFontNames(out, fontPositionKeys(kind.cliName));
  }

  static fs::path golden(const SymbologyKind& kind) {
    return fs::path(QUOX_TEST_DATA) / "stored_formats" / (std::string(kind.cliName) + ".txt");
  }

  std::unique_ptr<QuoxGlobals> globals_;
  QuoxGlobals* saved_ = nullptr;
  FoundationGlobals savedFoundation_;
  fs::path scratch_;
};

TEST_F(StoredFormats, TagsAndPresetBlocksOfEveryKindStayAsTheyWere) {
  const bool write = std::getenv("QUOX_WRITE_STORED_FORMATS") != nullptr;
  int kinds = 0;
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    const SymbologyKind* kind = symbologyByPanelKind(k);
    ASSERT_NE(kind, nullptr);
    if (!kind->ops.setupDefaultParms || !kind->ops.setPresetBlockData || !kind->ops.setTagParams) continue;
    SCOPED_TRACE(kind->cliName);
    ++kinds;
    const std::string made = storedText(*kind);
    EXPECT_NE(made.find("<font "), std::string::npos) << "the kind's font position keys are listed above";
    if (write) {
      fs::create_directories(golden(*kind).parent_path());
      std::ofstream(golden(*kind), std::ios::binary | std::ios::trunc) << made;
      continue;
    }
    std::ifstream in(golden(*kind), std::ios::binary);
    ASSERT_TRUE(in) << "no stored form kept; write it with QUOX_WRITE_STORED_FORMATS=1";
    const std::string kept(std::istreambuf_iterator<char>(in), {});
    EXPECT_EQ(kept, made);
  }
  EXPECT_EQ(kinds, kBarcodeKindCount) << "every kind stores tags and preset blocks";
}

// Every kind's stored fields, each of its field forms included, read back: a record moved
// off the factory's, written as tags on art and read into a factory record, and written as
// a preset block and read into another, stores the same block again.
TEST_F(StoredFormats, EveryKindReadsBackWhatItsTagsAndBlockHold) {
  for (int k = 0; k < kBarcodeKindCount; ++k) {
    const SymbologyKind& kind = *symbologyByPanelKind(k);
    SCOPED_TRACE(kind.cliName);
    const SymbologyOps& ops = kind.ops;
    ASSERT_TRUE(ops.setupDefaultParms && ops.setPresetBlockData && ops.getPresetBlockData && ops.setTagParams &&
                ops.getTagParams);
    Record moved(kind);
    ASSERT_EQ(ops.setupDefaultParms(moved.data()), kNoErr);
    std::vector<char> block(kPresetBlockDataSize, 0);
    ops.setPresetBlockData(block.data(), moved.data());
    ops.getPresetBlockData(movedBlock(block.data(), fontPositionKeys(kind.cliName)).c_str(), moved.data(), 0);
    // The fields, without the header line: the preset's name is the preset store's, not a field.
    auto fields = [&](const void* record) {
      const std::string text = blockText(ops, record);
      return text.substr(text.find('\n') + 1);
    };
    const std::string stored = fields(moved.data());

    g->paramsSlots[kind.panelKind] = moved.data();
    AIArtHandle art = rect(0, 10, 10, 0);
    ASSERT_EQ(ops.setTagParams(art, moved.data()), kNoErr);
    Record fromTags(kind);
    ASSERT_EQ(ops.setupDefaultParms(fromTags.data()), kNoErr);
    EXPECT_EQ(ops.getTagParams(art, fromTags.data(), false), kNoErr);
    EXPECT_EQ(fields(fromTags.data()), stored) << "tags";

    std::fill(block.begin(), block.end(), 0);
    ops.setPresetBlockData(block.data(), moved.data());
    Record fromBlock(kind);
    ASSERT_EQ(ops.setupDefaultParms(fromBlock.data()), kNoErr);
    ops.getPresetBlockData(block.data(), fromBlock.data(), 0);
    EXPECT_EQ(fields(fromBlock.data()), stored) << "preset block";
    g->paramsSlots[kind.panelKind] = nullptr;
  }
}

}  // namespace
}  // namespace quox
