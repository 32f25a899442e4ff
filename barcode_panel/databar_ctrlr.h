// The GS1 DataBar page controllers: RSSCtrlr, which holds what the three DataBar
// kinds share (their values, limits, variants, the second text and the data
// exchange), and its leaves RSS14Ctrlr, RSSLimitedCtrlr and RSSExpandedCtrlr,
// which add the height arithmetic of their variants.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "barcode_panel/linear_ctrlr.h"
#include "host/sdk/AIUnicodeString.h"
#include "symbologies/databar/databar_params.h"

// One item of a variant menu: its title ("-" a separator, null the end) and what
// the variant makes usable on the page.
struct RSSVersionRow {
  const char* title;
  short tag;
  bool composite;  // composite data, 2D text, composite row height, concatenation, 2D tab
  bool except;     // excepted characters
  bool separator;  // separator height
  bool rows;       // segments per row (read on Expanded only)
  bool dataBar;    // data bar height
};

// The variant menus of type 1, Limited and Expanded; the item index is the stored variant.
extern const RSSVersionRow famVer[], limVer[], expVer[];

// DataBar limit indexes (the order of minV_RSS14 and its siblings).
enum DataBarLimit : int {
  kRSSHeight, kRSSScale, kRSSWidthAdjust, kRSSThinBar, kRSSDataBar, kRSSTrunc, kRSSStack, kRSS2DRow, kRSSSeparator,
  kRSS2DSeparator, kRSSLeft, kRSSRight, kRSSTop, kRSSBottom, kRSSFontSize, kRSSUnused1, kRSSUnused2, kRSSTracking,
  kRSSTHScale
};

class RSSCtrlr : public LinearPageCtrlr {
 public:
  ~RSSCtrlr() override;

  // The height from the bars of the variant (each leaf's rule), the composite
  // rows and the margins, stored and shown at the scale.
  double getSymbolHeight() override;
  // Clamps the shown height and stores it, derives the variant's bar height from
  // it, keeps that within its limits and shows (writes back) the height that results.
  ASErr set_height(double* value) override;
  // The bar height of the linear symbol for the variant in use (mm at 100 %).
  virtual ASErr get_linearBarHeight(double* out);
  // 0 when the data is valid, 1 when not. Every text is copied within its field.
  // Valid data comes back as the record holds it (type 1 and Limited only when its
  // length is unchanged).
  virtual int get_dataParams(std::span<char> data, std::span<char> cdText, std::span<char> ccData,
                             std::span<char> exceptChars, uint8_t* checkDigitInData);
  virtual int set_dataParams(std::span<char> data, std::span<char> cdText, std::string_view ccData,
                             std::string_view exceptChars, uint8_t checkDigitInData);

  void set_version(short index);
  // Segments per row of the menu item (2 x index + 2).
  void set_symbPerRow(short index);
  void set_2D_text_f(uint8_t on);
  void set_concatText_f(uint8_t on);
  ASErr set_dataBarHeight_Trunc(double* value);
  ASErr set_dataBarHeight_Stack(double* value);
  ASErr set_2D_dataBarHeight(double* value);
  ASErr set_separatorBarHeight(double* value);
  ASErr set_2D_separatorBarHeight(double* value);
  short set_font2(short index);
  void set_fontFace2(const unsigned char* pascalName);
  void set_fontFormat2(long format);
  ASErr set_fontSize2(double* size);
  void set_textAlign2(short index);
  ASErr set_tracking2(double* value);
  ASErr set_tHScale2(double* value);
  double calcFontSize2();
  ASErr set_hrzOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_vrtOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_hrzOffset2(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_vrtOffset2(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);

  quox::RSSKind rssKind() const { return kind_; }
  // The kind's variant menu and its number of items.
  const RSSVersionRow* verInfo() const;
  int verCount() const;
  // Whether a stored variant is an item a person can choose (not past the menu, not a separator).
  bool variantShown(int version) const;
  // The variant the record stands for: an unchosen or unknown one takes the previous.
  short variantInUse() const;
  const RSSVersionRow& variantRow() const { return verInfo()[variantInUse()]; }
  bool hasComposite() const { return quox::rssHasComposite(kind_, variantInUse()); }
  // Segments per row as the menu can show them: even, 2..20, at least 4 with a composite.
  int16_t validSymbPerRow() const;

  quox::_Params_RSS_* rssParams = nullptr;

 protected:
  explicit RSSCtrlr(quox::RSSKind kind) : kind_(kind) {}
  // The leaf's construction: record, its fields, limits and the page.
  void openRSSPage(ai_int16 kind, void** slot);
  int limitIndex(int limit) const override;

  // The bars of the linear symbol for the variant: bars = count x *field + fixed.
  struct BarRule {
    double* field = nullptr;
    int limit = kRSSDataBar;
    double count = 1;
    double fixed = 0;
  };
  virtual BarRule barRule() const = 0;
  // The composite rows with their separator, and the margins counted in the height.
  double compositePart() const;
  double marginPart() const;
  // The kind's make-up: checks the record's data, writes the check-digit text.
  virtual quox::DataBarCode makeupCode(char* cdText) = 0;

 private:
  // The make-up, its code published in the global block for the page; true when valid.
  bool checkData(char* cdText);
  ASErr setOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown, double& field);
  quox::RSSKind kind_;
};

class RSS14Ctrlr : public RSSCtrlr {
 public:
  RSS14Ctrlr(ai_int16 kind, void** slot);
  // The bar height field edits the variant's own bars.
  ASErr set_dataBarHeight(double* value) override;

 protected:
  BarRule barRule() const override;
  quox::DataBarCode makeupCode(char* cdText) override { return quox::makeupCode_RSS14(rssParams, cdText); }
};

class RSSLimitedCtrlr : public RSSCtrlr {
 public:
  RSSLimitedCtrlr(ai_int16 kind, void** slot);

 protected:
  BarRule barRule() const override;
  quox::DataBarCode makeupCode(char* cdText) override { return quox::makeupCode_RSSLim(rssParams, cdText); }
};

class RSSExpandedCtrlr : public RSSCtrlr {
 public:
  RSSExpandedCtrlr(ai_int16 kind, void** slot);

 protected:
  BarRule barRule() const override;
  quox::DataBarCode makeupCode(char* cdText) override { return quox::makeupCode_RSSExp(rssParams, cdText); }
};

QUOX4PanelCtrlr* makeRSS14Ctrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeRSSLimitedCtrlr(ai_int16 kind, void** slot);
QUOX4PanelCtrlr* makeRSSExpandedCtrlr(ai_int16 kind, void** slot);
// The three DataBar pages into the barcode panel (panel kinds 20 to 22).
void registerDataBarPages();
