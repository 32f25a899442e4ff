// PlainSetterPage: the setters that store a page's value as it comes (switches,
// text alignment, the main text's font, the frame's opacity), written once for the
// EAN/UPC, book and periodical pages. Their records keep these values under the
// same names, so the fields are found by name, as the linear pages find theirs.
#pragma once

#include <cstdint>

#include "barcode_panel/barcode_ctrlr.h"

// Where a record keeps the plain values.
struct PlainFields {
  uint8_t* outlineText_f = nullptr;
  uint8_t* symbolReverse_f = nullptr;
  uint8_t* roundCap_f = nullptr;
  uint8_t* frameOpaque_f = nullptr;
  double* frameOpacity = nullptr;  // 0..1
  int16_t* textAlign = nullptr;
  quox::_OCRFontInfo_* font = nullptr;
};

template <class R>
PlainFields plainFieldsOf(R& r) {
  return {&r.outlineText_f, &r.symbolReverse_f, &r.roundCap_f, &r.frameOpaque_f, &r.frameOpacity, &r.textAlign,
          &r.font};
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
