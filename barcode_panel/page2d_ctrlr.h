// Page2DCtrlr: what the page controllers of the two-dimensional kinds (QR Code,
// Micro QR Code, Data Matrix, PDF417) share. Their records keep the text style,
// module size, quiet zone and text offsets under the same names, so one body edits
// them through pointers into the record; the sizes follow from the module size, so
// there is no scale and no limit table.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "barcode_panel/plain_setters.h"
#include "host/sdk/AIUnicodeString.h"

// Where a 2D record keeps the values every 2D page edits (the plain setters store
// the switches, alignment and font); null where a kind has no such value (PDF417
// has its own module width and two quiet zones).
struct Fields2D {
  uint8_t *text_f = nullptr, *outlineText_f = nullptr, *symbolReverse_f = nullptr;
  double* widthAdjust = nullptr;
  quox::_OCRFontInfo_* font = nullptr;
  int16_t* textAlign = nullptr;
  double *tracking = nullptr, *tHScale = nullptr;
  double *hrzOffset = nullptr, *vrtOffset = nullptr;  // points
  double* moduleSize = nullptr;                       // points
  int16_t* quietModuleWidth = nullptr;                // modules
  int16_t* moduleShape = nullptr;
  double* textLeadingRatio = nullptr;                 // fraction
  uint8_t* GS1TextLines_f = nullptr;
};

template <class R>
Fields2D fields2DOf(R& r) {
  Fields2D f;
  f.text_f = &r.text_f;
  f.outlineText_f = &r.outlineText_f;
  f.symbolReverse_f = &r.symbolReverse_f;
  f.widthAdjust = &r.widthAdjust;
  f.font = &r.font;
  f.textAlign = &r.textAlign;
  f.tracking = &r.tracking;
  f.tHScale = &r.tHScale;
  f.hrzOffset = &r.hrzOffset;
  f.vrtOffset = &r.vrtOffset;
  if constexpr (requires { r.moduleSize; }) f.moduleSize = &r.moduleSize;
  if constexpr (requires { r.quietModuleWidth; }) f.quietModuleWidth = &r.quietModuleWidth;
  if constexpr (requires { r.moduleShape; }) f.moduleShape = &r.moduleShape;
  if constexpr (requires { r.textLeadingRatio; }) f.textLeadingRatio = &r.textLeadingRatio;
  if constexpr (requires { r.GS1TextLines_f; }) f.GS1TextLines_f = &r.GS1TextLines_f;
  return f;
}

// What the 2D data operations give back: 0 valid, 1 not valid, and for an edit that
// was refused (the data with its descriptors longer than the page takes) 2, with the
// record left as it was.
constexpr int kDataRefused2D = 2;

namespace quox::page2d {

// The longest data each page takes, in bytes of UTF-8 (descriptors included).
constexpr size_t kMaxDataQR = 65534;
constexpr size_t kMaxDataDataMatrix = 16382;
constexpr size_t kMaxDataPDF417 = 8190;
constexpr size_t kMaxExceptChars = 30;
// 500 points in micrometres: the widest bar-width adjustment of QR and Data Matrix.
constexpr double kWidthAdjustLimitQR = 176388.85;
// The 1.75 mm text height in points the standard size is made for.
constexpr double kStandardTextHeightPt = 4.960629921259843;
// The module size and the offsets are typed within these (points).
constexpr double kModuleSizeLimitPt = 16383;

// Shown when the data (after control characters became descriptors or a file was
// read) is longer than the page takes; the data stays as it was.
std::string dataTooLongText(size_t maxBytes);

// Rounds half away from zero and clamps to lo..hi before the value is narrowed.
int16_t roundedCount(double* value, double lo, double hi);

// Control characters of text rewritten as descriptors (line breaks as "<CR><LF>")
// by the kind's own pair of functions, in a buffer they always fit: false, with
// text unchanged, when the result is longer than maxBytes.
using NonPrintTest = bool (*)(const char*);
using DescriptorRewrite = bool (*)(char*, int16_t, size_t);
bool descriptorsWithin(std::string& text, size_t maxBytes, NonPrintTest hasNonPrint, DescriptorRewrite rewrite,
                       bool* converted);

// "W x H" with each length in the document's ruler units (4 decimals), cut to size bytes.
void sizeText(double widthPt, double heightPt, char* text, size_t size);

// The global block's composed code := "?" when the page's data are ready, else empty: the
// create button and the live barcode test it.
void publishReadyMark(bool ready);

}  // namespace quox::page2d

// The switches, alignment, font and frame opacity are the plain setters' own.
class Page2DCtrlr : public PlainSetterPage {
 public:
  // The common slots on the record's fields.
  double calcFontSize() override;
  ASErr set_widthAdjust(double* value) override;
  ASErr set_fontSize(double* size) override;
  ASErr set_tracking(double* value) override;
  ASErr set_tHScale(double* value) override;

  // Page operations every 2D page has.
  ASErr set_moduleSize(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_hrzOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  ASErr set_vrtOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown);
  // Whole modules (halves away from zero), clamped before they are narrowed.
  ASErr set_quietModuleWidth(double* value);
  void set_moduleShape(short shape);
  void set_text_f(uint8_t on);
  ASErr set_textLeadingRatio(double* percent);
  void set_GS1TextLines_f(uint8_t on);
  // The symbol size text (width " x " height, at most size bytes), "?" until known.
  virtual void getSymbolSizeInfo(char* text, size_t size) = 0;

  const Fields2D& fields() const { return fields_; }

 protected:
  // The leaf's construction: the record set up and published, its fields found,
  // the page loaded and the panel started.
  template <class R>
  void openPage(ai_int16 kind, void** slot, R*& typed, std::unique_ptr<BarcodeQUOX5_BarcodeViewController> page) {
    if (setupRecord(kind, slot)) return;  // pageOrNothing reports the missing record
    typed = static_cast<R*>(params);
    fields_ = fields2DOf(*typed);
    bindPlainFields(*typed);
    attachPage(std::move(page));
  }
  ASErr setOffset(const ai::UnicodeString& text, unsigned precision, ai::UnicodeString& shown, double* field);

  Fields2D fields_;
  double widthAdjustLimit_ = quox::page2d::kWidthAdjustLimitQR;
  double quietZoneMin_ = 0;
};
