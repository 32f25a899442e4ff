// Table-described fields: each form's tag text and preset line, read back from a saved and
// reopened document and from a block; texts never read or written past their fields; what a
// missing key means to the readers of a key order; older tags of the legacy rules.
#include "foundation/field_table.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/preset_block.h"
#include "foundation/pstring.h"
#include "host/sdk/AITag.h"
#include "tests/host/doc_fixture.h"

namespace quox {
namespace {

struct Font {
  int16_t index = 0;
  unsigned char face[256] = {};
};

struct Rec {
  uint8_t flag = 0;
  int16_t shortValue = 0;
  int64_t longValue = 0;
  double real = 0;
  double realMM = 0;  // points
  unsigned char pstr[256] = {};
  char cstr[16] = {};
  unsigned char data[256] = {};
  char except[8] = {};
  unsigned char smallPStr[8] = {};
  Font font;
  double fixedSize = 0;
  int16_t bearer = 0;
  double optionalReal = 0;
  char optionalText[8] = {};
  int16_t ownRead = 0;
};

constexpr FieldRow kRows[] = {
    QUOX_FIELD(Rec, "A", Flag, flag),
    QUOX_FIELD(Rec, "B", Short, shortValue),
    QUOX_FIELD(Rec, "C", Long, longValue),
    QUOX_FIELD(Rec, "D", Real, real),
    QUOX_FIELD(Rec, "E", RealMM, realMM),
    QUOX_FIELD(Rec, "F", PStr, pstr),
    QUOX_FIELD(Rec, "G", CStr, cstr),
    QUOX_FIELD(Rec, "H", DataPStr, data),
    QUOX_FIELD(Rec, "I", DataCStr, except),
    QUOX_FIELD(Rec, "J", PStr, smallPStr),
    QUOX_FIELD(Rec, "K", Short, font.index),
    QUOX_FIELD(Rec, "L", Real, fixedSize, kLegacyFixed),
    QUOX_FIELD(Rec, "M", Short, bearer, kLegacyBearer),
    QUOX_FIELD(Rec, "N", Real, optionalReal, kOptional, 2.5),
    QUOX_FIELD(Rec, "O", DataCStr, optionalText, kTagOptional),
    QUOX_FIELD(Rec, "P", Short, ownRead, kNoTagRead),
    QUOX_FIELD(Rec, "A0", PStr, font.face),
};
constexpr FieldTable kTable{kRows};

static_assert(kTable.find("A0") == &kRows[16] && kTable.find("Z") == nullptr);
static_assert(fieldsInOrder(kRows, {"G", "A"})[1] == &kRows[0]);

const FieldRow& row(const char* key) { return *kTable.find(key); }

std::string blockLine(const std::string& block, const char* key) {
  const std::string start = std::string(key) + "\t";
  for (size_t at = 0, cr; (cr = block.find('\r', at)) != std::string::npos; at = cr + 1)
    if (block.compare(at, start.size(), start) == 0) return block.substr(at + start.size(), cr - at - start.size());
  return "<absent>";
}

struct FormCase {
  const char* key;
  std::function<void(Rec&)> set;
  const char* tag;    // the tag's text
  const char* block;  // the preset line's value
};
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.key; }

const FormCase kFormCases[] = {
    {"A", [](Rec& r) { r.flag = 1; }, "1", "1"},
    {"B", [](Rec& r) { r.shortValue = -12; }, "-12", "-12"},
    {"C", [](Rec& r) { r.longValue = 1234567890123LL; }, "1234567890123", "1234567890123"},
    {"D", [](Rec& r) { r.real = -0.25; }, "_0.250000", "-0.250000"},
    {"E", [](Rec& r) { r.realMM = 72; }, "25.400000", "25.400000"},  // an inch, held in points
    {"F", [](Rec& r) { setPStr(r.pstr, "Face Name"); }, "Face Name", "Face Name"},
    {"G", [](Rec& r) { std::strcpy(r.cstr, "abc"); }, "abc", "abc"},
    {"H", [](Rec& r) { setPStr(r.data, "12345"); }, "12345", "12345"},
    {"I", [](Rec& r) { std::strcpy(r.except, "-/"); }, "-/", "-/"},
    {"K", [](Rec& r) { r.font.index = 7; }, "7", "7"},
    {"A0", [](Rec& r) { setPStr(r.font.face, "OCRB"); }, "OCRB", "OCRB"},
};

class FieldForms : public test::DocTest, public ::testing::WithParamInterface<FormCase> {};

// Rows held alike by several records are joined into one table when compiled: the lists
// keep their order, and a key in an earlier list is found before the same key later on.
constexpr auto kJoined = joinRows(std::array<FieldRow, 2>{{QUOX_FIELD(Rec, "B", Short, shortValue),
                                                           QUOX_FIELD(Rec, "A", Flag, flag)}},
                                  std::array<FieldRow, 1>{{QUOX_FIELD(Rec, "C", Long, longValue)}},
                                  std::array<FieldRow, 2>{{QUOX_FIELD(Rec, "A", Short, ownRead),
                                                           QUOX_FIELD(Rec, "D", Real, real)}});
static_assert(kJoined.size() == 5);
static_assert(std::string_view(kJoined[0].key) == "B" && std::string_view(kJoined[2].key) == "C" &&
              std::string_view(kJoined[4].key) == "D");
static_assert(FieldTable(kJoined).find("A")->offset == offsetof(Rec, flag));

// Each form's exact tag text and preset line, and the field read back from both: the tag
// from the document saved and opened again, the line from the block.
TEST_P(FieldForms, WriteTheirTextAndReadItBack) {
  const FormCase& c = GetParam();
  Rec r;
  c.set(r);
  AIArtHandle art = rect(0, 10, 10, 0);
  ASSERT_EQ(writeTagField(art, row(c.key), &r), kNoErr);
  std::vector<char> block(kPresetBlockDataSize, 0);
  setHeader_toBlockData(block.data(), "p");
  writeBlockField(block.data(), row(c.key), &r);
  EXPECT_EQ(blockLine(block.data(), c.key), c.block);

  AIArtHandle reopened = reopenThroughFile(art);
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(stringTags(reopened)[c.key], c.tag);
  Rec fromTag, fromBlock;
  ASSERT_EQ(readTagField(reopened, TagKeyFormat{}, row(c.key), &fromTag), kNoErr);
  ASSERT_TRUE(readBlockField(block.data(), row(c.key), &fromBlock));
  EXPECT_EQ(std::memcmp(&fromTag, &r, sizeof r), 0) << "tag";
  EXPECT_EQ(std::memcmp(&fromBlock, &r, sizeof r), 0) << "block";
}

INSTANTIATE_TEST_SUITE_P(EveryForm, FieldForms, ::testing::ValuesIn(kFormCases),
                         [](const ::testing::TestParamInfo<FormCase>& i) { return std::string(i.param.key); });

class FieldTexts : public test::DocTest {};

// A text is bounded by its field both ways: a length byte beyond the field, a text without
// its terminator, a stored text longer than the field.
TEST_F(FieldTexts, NeverPassTheirField) {
  struct Padded {
    Rec r;
    char after[8] = "guard";
  } p;
  p.r.smallPStr[0] = 200;  // a length the 8-byte field cannot hold
  std::memcpy(p.r.smallPStr + 1, "abcdefg", 7);
  std::memset(p.r.cstr, 'x', sizeof p.r.cstr);  // no terminator
  AIArtHandle art = rect(0, 10, 10, 0);
  ASSERT_EQ(writeTagFields(art, &p.r, kTable, "J G"), kNoErr);
  std::vector<char> block(kPresetBlockDataSize, 0);
  writeBlockFields(block.data(), &p.r, kTable, "J G");
  auto tags = stringTags(art);
  EXPECT_EQ(tags["J"], "abcdefg");
  EXPECT_EQ(tags["G"], std::string(16, 'x'));
  EXPECT_EQ(blockLine(block.data(), "J"), "abcdefg");
  EXPECT_EQ(blockLine(block.data(), "G"), std::string(16, 'x'));

  ASSERT_EQ(setTagChar(art, "J", "0123456789ABCDEF"), kNoErr);
  ASSERT_EQ(setTagChar(art, "G", "0123456789ABCDEFGHIJ"), kNoErr);
  Padded back;
  ASSERT_EQ(readTagFields(art, &back.r, kTable, "J G", TagKeyFormat{}), kNoErr);
  EXPECT_EQ(pStrView(back.r.smallPStr), "0123456");
  EXPECT_EQ(cStrView(back.r.cstr), "0123456789ABCDE");
  EXPECT_STREQ(back.after, "guard");
}

class FieldOrders : public test::DocTest {
 protected:
  AIArtHandle art = nullptr;
  void SetUp() override {
    DocTest::SetUp();
    art = rect(0, 10, 10, 0);
  }
};

// What a missing tag means while an order is read: a data text is reported and reading goes
// on; an optional key takes its default; a required one ends the reading there.
TEST_F(FieldOrders, MissingTagsFollowTheirRows) {
  struct Case {
    const char* present;  // tags written, from a record with every value set
    const char* order;    // keys read
    bool askMissing;      // whether the reader asks to hear of absent data texts
    ASErr status;
    uint8_t dataMissing;
    std::function<void(const Rec&)> check;
  };
  const Case cases[] = {
      {"A B", "H A B", true, kNoErr, 1, [](const Rec& r) { EXPECT_EQ(r.shortValue, 5); }},
      {"A N O", "N O A", false, kNoErr, 0,
       [](const Rec& r) {
         EXPECT_EQ(r.optionalReal, 1.5) << "present, read";
         EXPECT_STREQ(r.optionalText, "ok");
       }},
      {"A", "N O A", false, kNoErr, 0,
       [](const Rec& r) {
         EXPECT_EQ(r.optionalReal, 2.5) << "the row's default";
         EXPECT_STREQ(r.optionalText, "") << "a tag-optional text is emptied";
         EXPECT_EQ(r.flag, 1);
       }},
      {"A", "A I B", false, kTagNotFoundErr, 0,
       [](const Rec& r) {
         EXPECT_EQ(r.flag, 1) << "read before";
         EXPECT_EQ(r.shortValue, -1) << "not read after the failure";
       }},
      {"A", "A P Zz B", false, kTagNotFoundErr, 0, [](const Rec& r) { EXPECT_EQ(r.ownRead, -1) << "left to the kind"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.present) + " / " + c.order);
    Rec all;
    all.flag = 1;
    all.shortValue = 5;
    all.optionalReal = 1.5;
    std::strcpy(all.optionalText, "ok");
    std::strcpy(all.except, "x");
    all.ownRead = 9;
    setPStr(all.data, "1");
    AIArtHandle a = rect(0, 10, 10, 0);
    ASSERT_EQ(writeTagFields(a, &all, kTable, c.present), kNoErr);
    Rec r;
    r.shortValue = -1;
    r.ownRead = -1;
    r.optionalReal = -1;
    std::strcpy(r.optionalText, "old");
    uint8_t dataMissing = 0;
    EXPECT_EQ(readTagFields(a, &r, kTable, c.order, TagKeyFormat{}, c.askMissing ? &dataMissing : nullptr), c.status);
    EXPECT_EQ(dataMissing, c.dataMissing);
    c.check(r);
  }
}

// A data text read on its own: absent, it is reported when the caller asks, else it fails
// like any other tag; the field keeps its text either way.
TEST_F(FieldOrders, AnAbsentDataTextIsReportedOrFails) {
  for (const char* key : {"H", "I"}) {
    SCOPED_TRACE(key);
    Rec r;
    setPStr(r.data, "keep");
    std::strcpy(r.except, "keep");
    uint8_t missing = 0;
    EXPECT_EQ(readTagField(art, TagKeyFormat{}, row(key), &r, &missing), kNoErr);
    EXPECT_EQ(missing, 1);
    EXPECT_EQ(readTagField(art, TagKeyFormat{}, row(key), &r), kTagNotFoundErr);
    EXPECT_EQ(pStrView(r.data), "keep");
    EXPECT_STREQ(r.except, "keep");
  }
}

// Older tags, under the kind tag's name with the key's letter: a 16.16 fixed size and a
// bearer flag (set is style 0, clear style 2); the current format reads them as they are.
TEST_F(FieldOrders, OlderTagsOfTheLegacyRules) {
  TagKeyFormat older;
  std::strcpy(older.kindTag, "ZLM_kvrpd_T__");
  older.current = false;
  auto nameOf = [&](const char* key) {
    char name[80];
    tagKeyName(older, key, name, sizeof name);
    return std::string(name);
  };
  ASSERT_EQ(sAITag->SetTag(art, nameOf("L").c_str(), kTagString, "7.5"), kNoErr);
  for (const auto& [flag, style] : {std::pair{"1", 0}, std::pair{"0", 2}}) {
    SCOPED_TRACE(flag);
    ASSERT_EQ(sAITag->SetTag(art, nameOf("M").c_str(), kTagString, flag), kNoErr);
    Rec r;
    r.bearer = -1;
    ASSERT_EQ(readTagFields(art, &r, kTable, "L M", older), kNoErr);
    EXPECT_DOUBLE_EQ(r.fixedSize, 7.5);
    EXPECT_EQ(r.bearer, style);
  }
  ASSERT_EQ(setTagShort(art, "M", 1), kNoErr);
  Rec r;
  ASSERT_EQ(readTagFields(art, &r, kTable, "M", TagKeyFormat{}), kNoErr);
  EXPECT_EQ(r.bearer, 1);
}

// Block keys: an absent optional key takes its default, any other absent key keeps its field;
// without an order every row is read.
TEST(FieldBlocks, AbsentKeysKeepTheirFieldOrTakeTheirDefault) {
  std::vector<char> block(kPresetBlockDataSize, 0);
  Rec written;
  written.shortValue = 3;
  setHeader_toBlockData(block.data(), "p");
  setTagValue_toBlockData(block.data(), "B", kPresetShort, &written.shortValue);
  for (const char* order : {"B N O G", static_cast<const char*>(nullptr)}) {
    SCOPED_TRACE(order ? order : "every row");
    Rec r;
    r.optionalReal = -1;
    std::strcpy(r.optionalText, "old");
    std::strcpy(r.cstr, "kept");
    if (order)
      readBlockFields(block.data(), &r, kTable, order);
    else
      readBlockFields(block.data(), &r, kTable);
    EXPECT_EQ(r.shortValue, 3);
    EXPECT_EQ(r.optionalReal, 2.5);
    EXPECT_STREQ(r.optionalText, "old") << "tag-optional: kept in blocks";
    EXPECT_STREQ(r.cstr, "kept");
  }
}

}  // namespace
}  // namespace quox
