// PlainSetterPage: the setters that store a page's value as it comes (switches as
// 0 or 1, text alignment, the main text's font, the frame's opacity), written once
// for the EAN/UPC, book, periodical and 2D pages; FixedLimitPage adds the sizes that the book
// and periodical pages clamp to the same fixed limits. Their records keep these
// values under the same names, so the fields are found by name, as the linear
// pages find theirs.
#pragma once

#include <cstdint>

#include "barcode_panel/barcode_ctrlr.h"

// Where a record keeps the plain values.
struct PlainFields {
  uint8_t* outlineText_f = nullptr;
  uint8_t* symbolReverse_f = nullptr;
  uint8_t* roundCap_f = nullptr;  // null: the kind draws no round bar ends
  uint8_t* frameOpaque_f = nullptr;
  double* frameOpacity = nullptr;  // 0..1
  int16_t* textAlign = nullptr;
  quox::_OCRFontInfo_* font = nullptr;
};

template <class R>
PlainFields plainFieldsOf(R& r) {
  PlainFields f{&r.outlineText_f, &r.symbolReverse_f, nullptr, &r.frameOpaque_f, &r.frameOpacity, &r.textAlign, &r.font};
  if constexpr (requires { r.roundCap_f; }) f.roundCap_f = &r.roundCap_f;
  return f;
}

class PlainSetterPage : public BarcodeCtrlr {
 public:
  void set_outlineText_f(uint8_t on) override;
  void set_symbolReverse_f(uint8_t on) override;
  void set_roundCap_f(uint8_t on) override;
  void set_frameOpaque_f(uint8_t on) override;
  ASErr set_frameOpacity(double* percent) override;
  void set_textAlign(short index) override;
  short set_font(short index) override;
  void set_fontFace(const unsigned char* pascalName) override;
  void set_fontFormat(long format) override;

 protected:
  // Once the record is had: its plain fields found by their names.
  template <class R>
  void bindPlainFields(R& record) {
    plain_ = plainFieldsOf(record);
  }

 private:
  PlainFields plain_;
};

// Where a record keeps the sizes the book and periodical pages clamp alike.
struct SizeFields {
  double* scale = nullptr;
  double *dataBarHeight = nullptr, *centerMargin = nullptr, *leftMargin = nullptr, *rightMargin = nullptr;
  double* widthAdjust = nullptr;
  double *tracking = nullptr, *tHScale = nullptr;
  quox::_OCRFontInfo_* font = nullptr;
};

template <class R>
SizeFields sizeFieldsOf(R& r) {
  return {&r.scale,       &r.dataBarHeight, &r.centerMargin, &r.leftMargin, &r.rightMargin,
          &r.widthAdjust, &r.tracking,      &r.tHScale,      &r.font};
}

class FixedLimitPage : public PlainSetterPage {
 public:
  ASErr set_scale(double* percent) override;  // 10 to 20000 %
  ASErr set_dataBarHeight(double* value) override;
  ASErr set_centerMargin(double* value) override;
  ASErr set_leftMargin(double* value) override;
  ASErr set_rightMargin(double* value) override;
  ASErr set_widthAdjust(double* value) override;
  ASErr set_fontSize(double* size) override;
  ASErr set_tracking(double* value) override;
  ASErr set_tHScale(double* value) override;

 protected:
  template <class R>
  void bindFields(R& record) {
    bindPlainFields(record);
    sizes_ = sizeFieldsOf(record);
  }
  // A length shown at the scale: clamped within lo and the longest length, stored at 100 %.
  ASErr setLength(double* value, double lo, double& field);

 private:
  SizeFields sizes_;
};
