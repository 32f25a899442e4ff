// LinearPageCtrlr: what the page controllers of the linear kinds share. Each
// linear record keeps the same values under the same names (scale, heights,
// margins, bearer bars, text style), so one controller body edits them through
// pointers into the record; a leaf adds only its data exchange and own setters.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

#include "barcode_panel/barcode_ctrlr.h"
#include "barcode_panel/barcode_view.h"
#include "barcode_panel/page_fields.h"
#include "foundation/pstring.h"

// The check text of a kind's make-up (its fixed 8-byte form) copied into the page's
// field, bounded, when the make-up call's expression ends:
//   makeupCode_CODE39(r, CheckTextOut(cdText)).
class CheckTextOut {
 public:
  explicit CheckTextOut(std::span<char> field) : field_(field) {}
  ~CheckTextOut();
  CheckTextOut(const CheckTextOut&) = delete;
  CheckTextOut& operator=(const CheckTextOut&) = delete;
  operator char*() { return text_; }

 private:
  std::span<char> field_;
  char text_[8] = {};
};

// Where a linear record keeps the values every linear page edits; null where a
// kind has no such value (the postal kinds have no heights or bearer bars).
struct LinearFields {
  uint8_t* text_f = nullptr;
  int16_t* heightKind = nullptr;
  double* height = nullptr;
  double* scale = nullptr;
  uint8_t *outlineText_f = nullptr, *symbolReverse_f = nullptr, *roundCap_f = nullptr;
  std::span<unsigned char> data;  // length-prefixed
  std::span<char> exceptChars;    // zero-terminated; empty when the kind has none
  double* widthAdjust = nullptr;
  double* dataBarHeight = nullptr;
  double *leftMargin = nullptr, *rightMargin = nullptr, *topMargin = nullptr, *bottomMargin = nullptr;
  int16_t* bearerBarStyle = nullptr;
  double* bearerBarWidth = nullptr;
  quox::_OCRFontInfo_* font = nullptr;
  int16_t* textAlign = nullptr;
  double* baseLinePos = nullptr;
  double *tracking = nullptr, *tHScale = nullptr;
  // The width kinds' narrow bars, wide-to-narrow ratio and character gap.
  double *thinBarWidth = nullptr, *thickThinRatio = nullptr, *charGap = nullptr;
  uint8_t* showStartStop_f = nullptr;
};

// The fields of a record type, found by their names.
template <class R>
LinearFields linearFieldsOf(R& r) {
  LinearFields f;
  f.text_f = &r.text_f;
  f.scale = &r.scale;
  f.outlineText_f = &r.outlineText_f;
  f.symbolReverse_f = &r.symbolReverse_f;
  f.data = r.data;
  f.widthAdjust = &r.widthAdjust;
  f.leftMargin = &r.leftMargin;
  f.rightMargin = &r.rightMargin;
  f.topMargin = &r.topMargin;
  f.bottomMargin = &r.bottomMargin;
  f.font = &r.font;
  f.textAlign = &r.textAlign;
  f.tracking = &r.tracking;
  f.tHScale = &r.tHScale;
  if constexpr (requires { r.heightKind; }) f.heightKind = &r.heightKind;
  if constexpr (requires { r.height; }) f.height = &r.height;
  if constexpr (requires { r.roundCap_f; }) f.roundCap_f = &r.roundCap_f;
  if constexpr (requires { r.exceptChars; }) f.exceptChars = r.exceptChars;
  if constexpr (requires { r.dataBarHeight; }) f.dataBarHeight = &r.dataBarHeight;
  if constexpr (requires { r.bearerBarStyle; }) f.bearerBarStyle = &r.bearerBarStyle;
  if constexpr (requires { r.bearerBarWidth; }) f.bearerBarWidth = &r.bearerBarWidth;
  if constexpr (requires { r.baseLinePos; }) f.baseLinePos = &r.baseLinePos;
  if constexpr (requires { r.thinBarWidth; }) f.thinBarWidth = &r.thinBarWidth;
  if constexpr (requires { r.thickThinRatio; }) f.thickThinRatio = &r.thickThinRatio;
  if constexpr (requires { r.charGap; }) f.charGap = &r.charGap;
  if constexpr (requires { r.showStartStop_f; }) f.showStartStop_f = &r.showStartStop_f;
  return f;
}

// Indexes of the linear limits (the 2 of 5 family's tables use the same order).
enum LinearLimit : int {
  kLimHeight, kLimScale, kLimWidthAdjust, kLimThinBar, kLimRatio, kLimDataBar, kLimCharGap, kLimLeft, kLimRight,
  kLimTop, kLimBottom, kLimBearer, kLimFontSize, kLimBaseLine, kLimTracking, kLimTHScale, kLinearLimitCount
};

class LinearPageCtrlr : public BarcodeCtrlr {
 public:
  // The page's values of the common setters.
  void set_heightKind(short kind) override;
  void getSymbolWidthInfo(char* text) override;
  double getSymbolHeight() override;
  ASErr set_height(double* value) override;
  void set_bearerBarStyle(short style) override;
  double calcFontSize() override;
  void set_outlineText_f(uint8_t on) override;
  void set_frameOpaque_f(uint8_t on) override;
  ASErr set_frameOpacity(double* percent) override;
  void set_symbolReverse_f(uint8_t on) override;
  ASErr set_scale(double* percent) override;
  ASErr set_dataBarHeight(double* value) override;
  ASErr set_leftMargin(double* value) override;
  ASErr set_rightMargin(double* value) override;
  ASErr set_topMargin(double* value) override;
  ASErr set_bottomMargin(double* value) override;
  ASErr set_bearerBarWidth(double* value) override;
  ASErr set_widthAdjust(double* value) override;
  short set_font(short index) override;
  void set_fontFace(const unsigned char* pascalName) override;
  void set_fontFormat(long format) override;
  ASErr set_fontSize(double* size) override;
  ASErr set_baseLinePos(double* value) override;
  void set_textAlign(short index) override;
  ASErr set_tracking(double* value) override;
  ASErr set_tHScale(double* value) override;
  void set_roundCap_f(uint8_t on) override;
  void getSymbolWidth(double* widthAt100, double* shownWidth) override;

  void set_text_f(uint8_t on);
  void set_showStartStop_f(uint8_t on);
  ASErr set_thinBarWidth(double* value);
  ASErr set_thickThinRatio(double* value);
  ASErr set_charGap(double* value);

  const LinearFields& fields() const { return f_; }
  double scaleFactor() const { return *f_.scale; }
  // What the vertical values (heights, top and bottom margins, bearer bars, base
  // line, font size) are shown times: the scale, except where a mode fixes them.
  virtual double verticalFactor() const { return *f_.scale; }

 protected:
  // The record of the kind allocated, filled and published (also as typed), its
  // fields found and the page attached; nothing when the record cannot be had.
  template <class R>
  void openPage(ai_int16 kind, void** slot, R*& typed, std::unique_ptr<BarcodeQUOX5_BarcodeViewController> page) {
    if (setupRecord(kind, slot) || !params) return;
    typed = static_cast<R*>(params);
    f_ = linearFieldsOf(*typed);
    attachPage(std::move(page));
  }
  // A length: clamped as shown within lo..hi, written back, stored / factor.
  ASErr setLength(double* shown, double lo, double hi, double* field, bool vertical = false);
  ASErr setLength(double* shown, int limit, double* field, bool vertical = false);
  // A value stored as clamped (ratios, width adjustment, tracking, text scale).
  ASErr setPlain(double* value, double lo, double hi, double* field);
  ASErr setPlain(double* value, int limit, double* field);
  double minOf(int limit) const;
  double maxOf(int limit) const;
  // Where a linear limit sits in the kind's own tables (families order them differently).
  virtual int limitIndex(int limit) const { return limit; }
  // The scale's percent limits.
  virtual void scaleLimits(double& lo, double& hi) const;
  // The point size the standard-size button gives the font.
  virtual double standardFontSize() const;
  // The size for a 1.75 mm reference digit height in a font.
  static double referenceFontSize(const quox::_OCRFontInfo_* font);
  // The full width at 100 % by the kind's width operation; negative: none.
  double fullWidth() const;
  // The record's data copied out, and the page's text copied in (bounded).
  void dataOut(std::span<char> data) const;
  void dataIn(std::string_view data);
  void exceptOut(std::span<char> exceptChars) const;
  void exceptIn(std::string_view exceptChars);

  LinearFields f_;
};
