// The QR Code and Micro QR Code pages: controllers, data files and views.
#include "barcode_panel/qr_page.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "barcode_panel/limit_tables.h"
#include "barcode_panel/page_messages.h"
#include "foundation/charset.h"
#include "foundation/ocr_font.h"
#include "foundation/option_codes.h"
#include "foundation/pstring.h"
#include "foundation/global_fields.h"
#include "foundation/quox_globals.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/data_file.h"
#include "shell/error_report.h"
#include "shell/ui_utils.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_file.h"

using quox::page::message;
using quox::page::PageMessage;

namespace {

using Utils = QUOX5_ZLMUIUtils;
using namespace quox::page2d;
namespace qr = quox::qr;
using quox::ModuleShape;

// Handed to OKAlert together with the logo guide warning, the only alert here that passes a key of
// its own.
constexpr const char* kLogoGuideWarningKey = "_ZoLM_BCQUOX6_QRLogoGuideWarning_";
// Base title of the automatic item in the mode menu; titleAutomaticMode appends the applied
// encoding to it.
constexpr const char* kModeAutoTitle = "UTF-8 または Shift_JIS";
constexpr size_t kMaxFileBytes = kMaxDataFileBytes_QR;
constexpr ASErr kFileTooLargeErr = MakeFourCC("tLFs");

// Columns of the grid of n linked symbols when the column count is automatic.
constexpr short LinkColumn[17] = {1, 1, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4};

// These formats exclude two settings in QRCtrlr::set_dataParams: UTF-8 mode becomes the
// recommended mode, and GS1 is switched off.
bool isMobileFormat(short type) { return type >= 2 && type <= 15; }

// Values no menu item shows are taken as automatic (or the factory value where a
// menu has no automatic item), so that neither the page nor the size reads past a table.
void menuValuesOf(quox::_Params_QR_& r) {
  // The automatic value is let through first because it may lie outside lo..hi. With the range
  // 0..13 and automatic -2, a stored -2 stays, while -1 and 14 both become -2.
  auto automaticUnless = [](int16_t& v, int lo, int hi, int16_t automatic) {
    if (v != automatic && (v < lo || v > hi)) v = automatic;
  };
  if (r.type != qr::kModel1 && r.type != qr::kModel2) r.type = qr::kModel2;
  automaticUnless(r.errorLevel, qr::error_level::kL, qr::error_level::kH, qr::error_level::kM);
  // Versions are stored one below the printed number, so 13 is version 14. The two models keep
  // separate versions, and both are checked whichever model is selected.
  automaticUnless(r.versionModel1, 0, 13, -2);  // Model 1 ends at version 14
  automaticUnless(r.versionModel2, 0, 39, -2);
  automaticUnless(r.mode, qr::data_mode::kUTF8, qr::data_mode::kKanji, qr::data_mode::kUTF8);
  // The range test above lets this value through although the mode menu has only a separator in
  // its place, so it is replaced separately.
  if (r.mode == qr::data_mode::kUnlisted) r.mode = qr::data_mode::kUTF8;
  automaticUnless(r.linkCount, 1, 16, -1);
  // Here the automatic choice is the last menu item, not the first: the menu index is the stored
  // value minus 1, so columns 1 to 16 are items 0 to 15.
  automaticUnless(r.linkMaxColumn, 1, 16, quox::kQRLinkColumnAuto);
  automaticUnless(r.maskPattern, 0, 7, -2);
  // The fallback 2 is the index of CR+LF in kLineBreaks.
  automaticUnless(r.textBreakHandle, 0, 3, 2);
  automaticUnless(r.moduleShape, 0, int16_t(ModuleShape::AllDots), int16_t(ModuleShape::Line));
}

// The Micro QR limits are narrower: no level H, versions 0 to 3 for M1 to M4, and masks 0 to 3. An
// unknown level falls back to L here, to M on the QR page.
void menuValuesOf(quox::_Params_MicroQR_& r) {
  auto automaticUnless = [](int16_t& v, int lo, int hi, int16_t automatic) {
    if (v != automatic && (v < lo || v > hi)) v = automatic;
  };
  automaticUnless(r.errorLevel, qr::error_level::kL, qr::error_level::kQ, qr::error_level::kL);
  automaticUnless(r.version, 0, 3, -2);
  automaticUnless(r.mode, qr::data_mode::kUTF8, qr::data_mode::kKanji, qr::data_mode::kUTF8);
  if (r.mode == qr::data_mode::kUnlisted) r.mode = qr::data_mode::kUTF8;
  automaticUnless(r.maskPattern, 0, 3, -2);
  automaticUnless(r.textBreakHandle, 0, 3, 2);
  automaticUnless(r.moduleShape, 0, int16_t(ModuleShape::AllDots), int16_t(ModuleShape::Line));
}

// The typed data with its control bytes as descriptors; false when the result is
// longer than the page takes (the text is then left as it was).
bool withDescriptors(std::string& text, short handle, bool* converted) {
  *converted = 0;
  // Text without control bytes needs no conversion, so only its length decides.
  if (!qr::checkCtrlCodeIn(text, false)) return text.size() <= kMaxDataQR;
  // The conversion works on a copy, so a refusal leaves the caller's text as typed. The length is
  // tested afterwards because the descriptors change it.
  std::string out = text;
  bool cut = false;
  qr::ctrlCodeToDescriptor(out, handle, false, &cut);
  if (cut || out.size() > kMaxDataQR) return false;
  text = std::move(out);
  *converted = true;
  return true;
}

// A negative capacity means that none is known: it prints as "?" and the tail is dropped. With 12
// used of 40 the text is " 12 / 40 " followed by the tail.
void capacityText(char* out, size_t size, long used, long capacity, const char* tail) {
  if (capacity < 0) std::snprintf(out, size, " %ld / ?", used);
  else std::snprintf(out, size, " %ld / %ld %s", used, capacity, tail);
}

// Menus whose item n + 2 is value n: item 0 automatic, item 1 a separator.
void addAutomaticMenu(ui::PopUpButton* p, const std::vector<std::string>& values) {
  // n counts positions in the list given, not the numbers printed. In the version menu, "7" is
  // position 6 and so item 8, which is why the controllers add 2 to a stored version of 6.
  p->removeAllItems();
  p->addItem("自動");
  p->addSeparatorItem();
  p->addItems(values);
  p->selectItemAtIndex(0);
}

// Both ends are included; a range with from above to gives an empty list.
std::vector<std::string> numbered(int from, int to, const char* prefix = "") {
  std::vector<std::string> v;
  for (int i = from; i <= to; ++i) {
    std::string item(prefix);
    item += std::to_string(i);
    v.push_back(std::move(item));
  }
  return v;
}

// The menu index is the mode plus 2, so the order of items and the separator are part of the
// mapping: the automatic item is index 2 (mode 0), the separator is index 3 (mode 1) and the
// digits item is index 4 (mode 2). Moving an item changes the mode that both pages store.
ui::PopUpButton* fillModeMenu(ui::PopUpButton* p) {
  p->removeAllItems();
  p->addItems({"UTF-8", "推奨（漢字モード含む）", kModeAutoTitle});
  p->addSeparatorItem();  // mode 1 has no meaning of its own
  p->addItems({"数字", "英数字", "8ビットバイト", "8ビットバイト (JIS X 0201)", "漢字"});
  p->selectItemAtIndex(0);
  return p;
}

// The index in this list is what the records keep as textBreakHandle, so the order must not
// change.
const std::vector<std::string> kLineBreaks = {"CR", "LF", "CR+LF", "入力のまま"};

// The mode menu's automatic item tells which encoding the last check applied.
void titleAutomaticMode(ui::PopUpButton* menu, short mode, short execMode) {
  // The title is rebuilt from the plain text on each call, so suffixes do not pile up and an
  // earlier one disappears when another mode is chosen.
  std::string title = kModeAutoTitle;
  if (mode == qr::data_mode::kAutomatic && execMode == qr::kExecMixed) title += "  (UTF-8)";
  else if (mode == qr::data_mode::kAutomatic && execMode == qr::kExecMixedKanji) title += "  (Shift_JIS)";
  // Item 2 is the automatic mode, 0, plus the menu offset of 2.
  Utils::updatePopUpButtonItemTitle(menu, 2, title);
}

}  // namespace

// ---- data files -------------------------------------------------------------------

ASErr quox::page2d::readQRDataFile(short handle, bool dropBackslash, std::string& text) {
  // The steps are: choose and read, check the size on disk, turn control bytes into descriptors,
  // convert to or validate as UTF-8, then check the final length. The caller's text is assigned
  // only at the very end, so a cancel or a failure leaves it unchanged.
  ai_int32 encoding = 0;
  bool hasBOM = false;
  // Adapts getFileEncoding to the callback readFile_QR takes, and also keeps the byte-order mark
  // result, which the size check below needs.
  auto detect = [&hasBOM](const std::string& path, ai_int32* found, bool* bom) {
    ai_int32 e = 0;
    bool b = false;
    const ASErr err = quox::getFileEncoding(path, false, quox::foundationGlobals().textEncoding, nullptr, e, b);
    *found = e;
    *bom = b;
    hasBOM = b;
    return err;
  };
  quox::QRDataFile file;
  if (ASErr err = quox::readFile_QR(false, &encoding, detect, &file)) {
    // A cancel is passed on to the caller but not reported as an error.
    if (err != kFileDialogCanceledErr) zlm::report_error(err);
    return err;
  }
  quox::setCStr(g->dataPathName_QR, file.path);  // the block keeps the last data file read
  // A file longer than the work buffer is refused rather than cut.
  std::error_code ec;
  // The error_code form does not throw; when the size cannot be read, this check is skipped and
  // the length test at the end still applies.
  const auto fileSize = std::filesystem::file_size(file.path, ec);
  // The three bytes of a UTF-8 byte-order mark do not count: with the mark, a file of 65538 bytes
  // is still accepted and one of 65539 is refused.
  if (!ec && fileSize - (hasBOM ? 3 : 0) > kMaxFileBytes) {
    zlm::report_error(kFileTooLargeErr);
    return kFileTooLargeErr;
  }
  // Control bytes never occur inside a UTF-8 or Shift_JIS character, so they become
  // descriptors before the conversion; a zero byte is one of them.
  std::string bytes = std::move(file.bytes);
  bool cut = false;
  qr::ctrlCodeToDescriptor(bytes, handle, false, &cut);
  // Encoding 1 is only validated as UTF-8; other values are converted. A cut result skips both
  // branches because the length test below refuses it anyway.
  if (!cut && encoding != 1) {
    // Three bytes for each input byte leave room for the growth to UTF-8: a half-width katakana is
    // one byte in Shift_JIS and three in UTF-8. The extra byte holds the terminator.
    std::vector<char> buf(bytes.size() * 3 + 1, 0);
    std::memcpy(buf.data(), bytes.data(), bytes.size());
    bool unreadable = false;
    quox::DataText_To_UTF8(buf.data(), buf.size(), false, quox::foundationGlobals().textEncoding, &unreadable);
    if (unreadable) {
      zlm::report_error(quox::kQRReadErr);  // not valid in its encoding
      return quox::kQRReadErr;
    }
    // Copies up to the first zero byte. This loses no data, since zero bytes of the file have
    // already become descriptors.
    bytes.assign(buf.data());
  } else if (!cut && !quox::isUTF8String(bytes.c_str(), true)) {
    zlm::report_error(quox::kQRReadErr);
    return quox::kQRReadErr;
  }
  // This must follow the conversion: in Shift_JIS the backslash byte can be the second half of a
  // two-byte character, and removing it earlier would break that character.
  if (dropBackslash) std::erase(bytes, '\\');
  // Measured after the conversion and the removal of backslashes, so the limit applies to the text
  // the record would hold.
  if (cut || bytes.size() > kMaxDataQR) {
    sAIUser->MessageAlert(dataTooLongText(kMaxDataQR).c_str());
    return kFileTooLargeErr;
  }
  text = std::move(bytes);
  return kNoErr;
}

// ---- QRFamilyCtrlr ----------------------------------------------------------------

template <class R>
short QRFamilyCtrlr<R>::readDataFile() {
  // A cancel and a failure both give -3, since readQRDataFile has already reported what needs
  // reporting; the record is then unchanged. Backslashes are dropped only in the recommended mode.
  R* r = record();
  std::string text;
  if (quox::page2d::readQRDataFile(r->textBreakHandle, r->mode == qr::data_mode::kRecommended, text)) return -3;
  quox::setCStrWhole(r->dataUTF8, text);
  quox::setCStrWhole(r->data, text);
  return -1;
}

template <class R>
void QRFamilyCtrlr<R>::showTypedData(std::span<char> pageData) {
  // dataUTF8 is the source and the record's data is overwritten from it. get_dataParams calls this
  // before check, so each check starts from the typed text and not from what an earlier one left
  // in data.
  R* r = record();
  const std::string_view typed = quox::cStrView(r->dataUTF8);
  quox::setCStrWhole(r->data, typed);
  quox::setCStrWhole(pageData, typed);
}

template <class R>
void QRFamilyCtrlr<R>::takeTypedData(const std::string& data, bool converted, std::span<char> pageData,
                                     uint8_t* hadControlCodes) {
  R* r = record();
  *hadControlCodes = converted ? 1 : 0;
  // The page is written only when the text differs from what it sent; otherwise it already shows
  // the right data.
  if (converted) quox::setCStrWhole(pageData, data);
  quox::setCStrWhole(r->dataUTF8, data);
  quox::setCStrWhole(r->data, data);
}

// The member templates are defined in this source file, so the two record types must be
// instantiated here for other sources to link. A further record type needs its own line.
template class QRFamilyCtrlr<quox::_Params_QR_>;
template class QRFamilyCtrlr<quox::_Params_MicroQR_>;

// ---- QRCtrlr ----------------------------------------------------------------------

QRCtrlr::QRCtrlr(ai_int16 kind, void** slot) {
  // qrParams starts as null and the methods below use it without a test, so openPage has to come
  // before them.
  quietZoneMin_ = 0;
  openPage(kind, slot, qrParams, std::make_unique<BarcodeQUOX5_QRViewController>());
}

// Both get_dataParams and set_dataParams end here. makeupCode_QR works on the record itself, and
// appliedVersion and appliedLinkCount are read from it afterwards for the text. getSymbolSizeInfo
// relies on the same two fields.
bool QRCtrlr::check(std::span<char> capacityInfo) {
  const quox::QRCode code = quox::makeupCode_QR(qrParams);
  quox::page2d::publishReadyMark(code.ready);
  char tail[96];
  if (qrParams->appliedLinkCount >= 2)
    std::snprintf(tail, sizeof tail, "（型番: %d  連結数: %d）", qrParams->appliedVersion, qrParams->appliedLinkCount);
  else
    std::snprintf(tail, sizeof tail, "（型番: %d　単独）", qrParams->appliedVersion);
  capacityText(capacityInfo.data(), capacityInfo.size(), code.used, code.capacity, tail);
  // An invalid code replaces the whole text, including the counts just written.
  if (!code) quox::setCStr(capacityInfo, "?");
  return bool(code);
}

// Turns record values into menu indexes; set_dataParams applies the same offsets in reverse, so
// the two must be changed together. Returns 0 when the data makes a valid symbol and 1 when it
// does not.
int QRCtrlr::get_dataParams(UIItemVal_QR* v) {
  quox::_Params_QR_& r = *qrParams;
  // Corrects the record in place before any offset is applied, so each index below belongs to a
  // real menu item.
  menuValuesOf(r);
  v->type = r.type;
  v->errorLevel = r.errorLevel;
  // Only the version of the selected model is shown; the other model's choice stays in the record.
  v->version = static_cast<short>((r.type != qr::kModel1 ? r.versionModel2 : r.versionModel1) + 2);
  v->mode = static_cast<short>(r.mode + 2);
  v->linkCount = static_cast<short>(r.linkCount + 1);
  v->GS1QR_f = qr::gs1_qr::isOn(r.GS1QR_f) ? 1 : 0;
  v->GS1TextLines_f = r.GS1TextLines_f;
  quox::setCStrWhole(v->exceptChars, quox::cStrView(r.exceptChars));
  v->formatType = r.formatType;
  v->linkMaxColumn = static_cast<short>(r.linkMaxColumn - 1);
  v->textBreakHandle = r.textBreakHandle;
  v->maskPattern = static_cast<short>(r.maskPattern + 2);
  // Remembered for subDataReady, which decides by the type being left.
  previousFormatType = r.formatType;
  showTypedData(v->data);
  return check(v->capacityInfo) ? 0 : 1;
}

// Order matters here: the text is tested first, the fields are stored, menuValuesOf corrects them,
// the typed data is stored, and only then does check run. The line-break handling comes from the
// record, where set_textBreakHandle puts it, not from v.
int QRCtrlr::set_dataParams(UIItemVal_QR* v, uint8_t* hadControlCodes) {
  quox::_Params_QR_& r = *qrParams;
  std::string data(quox::cStrView(v->data));
  bool converted = false;
  // Refused before any field is stored, so the record keeps its last accepted state.
  if (!withDescriptors(data, r.textBreakHandle, &converted)) return kDataRefused2D;
  // The type goes first because the next statement uses it to choose which model's version to
  // overwrite.
  r.type = v->type;
  (r.type != qr::kModel1 ? r.versionModel2 : r.versionModel1) = static_cast<int16_t>(v->version - 2);
  r.errorLevel = v->errorLevel;
  r.mode = static_cast<int16_t>(v->mode - 2);
  r.linkCount = static_cast<int16_t>(v->linkCount - 1);
  r.GS1QR_f = v->GS1QR_f ? 1 : 0;
  r.formatType = v->formatType;
  if (r.mode == qr::data_mode::kUTF8 && isMobileFormat(r.formatType)) {
    r.mode = qr::data_mode::kRecommended;
    sAIUser->MessageAlert(message(PageMessage::QRMobileFormatUTF8));
  }
  r.linkMaxColumn = static_cast<int16_t>(v->linkMaxColumn + 1);
  r.maskPattern = static_cast<int16_t>(v->maskPattern - 2);
  // Has to precede the test below, so that the excepted characters are cleared as well when a
  // format switches GS1 off.
  if (isMobileFormat(r.formatType)) r.GS1QR_f = 0;
  if (qr::gs1_qr::isOn(r.GS1QR_f))
    quox::setCStrWhole(r.exceptChars, quox::cStrView(v->exceptChars));
  else
    r.exceptChars[0] = 0;
  // A separator index becomes a stored value no item shows, for example version item 1 gives -1;
  // this turns it into automatic before the check.
  menuValuesOf(r);
  takeTypedData(data, converted, v->data, hadControlCodes);
  const bool valid = check(v->capacityInfo);
  // The mode may have been replaced above, so the page gets the value really stored.
  v->mode = static_cast<short>(r.mode + 2);
  return valid ? 0 : 1;
}

void QRCtrlr::getSymbolSizeInfo(char* text, size_t size) {
  const quox::_Params_QR_& r = *qrParams;
  const int n = r.appliedLinkCount, v = r.appliedVersion;
  // Also keeps n within the 17 entries of LinkColumn.
  if (v < 1 || n < 1 || n > 16) {
    sizeText(-1, -1, text, size);  // "?" until a check has chosen them
    return;
  }
  // A symbol of version v is 4v + 17 modules wide, with a quiet zone on both sides. Version 7 has
  // 45 modules; with a quiet zone of 4 that makes 53, or 26.5 at a module size of 0.5.
  const double s = r.moduleSize * (4.0 * v + 17 + 2.0 * r.quietModuleWidth);
  const int columns = r.linkMaxColumn >= 1 && r.linkMaxColumn <= 16 ? r.linkMaxColumn : LinkColumn[n];
  // With fewer symbols than columns, the width covers only the symbols present. Otherwise the rows
  // are rounded up: 5 symbols with automatic columns use 3 columns and (5 + 2) / 3 = 2 rows,
  // giving 3s by 2s.
  if (n < columns) sizeText(s * n, s, text, size);
  else sizeText(s * columns, s * ((n + columns - 1) / columns), text, size);
}

void QRCtrlr::set_logoAreaGuide_f(uint8_t on) { qrParams->logoAreaGuide_f = on ? 1 : 0; }

bool QRCtrlr::set_type(short* type) {
  // Only a change to Model 1 asks; choosing Model 1 again or going to Model 2 is accepted at once.
  const bool toModel1 = *type == qr::kModel1 && qrParams->type != qr::kModel1;
  if (toModel1 && !sAIUser->YesNoAlert(message(PageMessage::QRModel1Question))) {
    qrParams->type = qr::kModel2;
    *type = qr::kModel2;
    return false;
  }
  qrParams->type = *type;
  return true;
}

bool QRCtrlr::set_GS1QR_f(uint8_t on) {
  if (!sAIUser->YesNoAlert(message(on ? PageMessage::GS1QROnQuestion : PageMessage::GS1QROffQuestion)))
    return false;
  // Stored before the preset is loaded, because the load keeps the switch it finds in the record.
  qrParams->GS1QR_f = on ? 1 : 0;
  loadBarcodePreset(-2, qrParams);  // keeps the switch, brings its sample data
  SendUIItemsIfSelectedThenUpdateObject();
  return true;
}

// Returns -1 when the type is accepted, -2 when it is refused and -3 when free editing was already
// on. set_formatType treats both of the last two as no change. formatData may be null; then no
// format text is emptied.
short QRCtrlr::subDataReady(short type, void** formatData) {
  char* format = formatData ? static_cast<char*>(*formatData) : nullptr;
  if (type == quox::kQRFormatFile) {
    if (readDataFile() != -1) return -2;
    // Text belonging to another type is dropped once the file has been read, not before, so a
    // cancelled dialog loses nothing.
    if (previousFormatType != quox::kQRFormatFile && format) format[0] = 0;
    qrParams->formatType = type;
    return -1;
  }
  if (type == quox::kQRFormatFree) {
    // Only a numbered format has entered data to lose; coming from free editing or from a file
    // needs no question.
    if (previousFormatType != quox::kQRFormatFree && previousFormatType != quox::kQRFormatFile) {
      if (!sAIUser->OKAlert(message(PageMessage::QRFormatDataLost), true, nullptr)) return -2;
      if (format) format[0] = 0;
    }
    qrParams->formatType = type;
    return previousFormatType != quox::kQRFormatFree ? -1 : -3;
  }
  // The numbered formats end up here and are refused.
  return -2;
}

bool QRCtrlr::set_formatType(short* type) {
  // Copied first because subDataReady receives a pointer to this very buffer and may empty it.
  std::string saved(quox::cStrView(qrParams->formatData));
  // Must be set before subDataReady, which compares the new type with it, and serves below to
  // restore the old one.
  previousFormatType = qrParams->formatType;
  void* format = qrParams->formatData;
  const short result = subDataReady(*type, &format);
  if (result == -1) {
    qrParams->formatType = *type;
    SendUIItemsIfSelectedThenUpdateObject();
    return true;
  }
  quox::setCStrWhole(qrParams->formatData, saved);
  qrParams->formatType = previousFormatType;
  *type = previousFormatType;
  return false;
}

short QRCtrlr::subDataReady2() { return readDataFile(); }

QUOX4PanelCtrlr* makeQRCtrlr(ai_int16 kind, void** slot) { return pageOrNothing(new QRCtrlr(kind, slot)); }

// ---- MicroQRCtrlr -----------------------------------------------------------------

MicroQRCtrlr::MicroQRCtrlr(ai_int16 kind, void** slot) {
  quietZoneMin_ = 2;
  openPage(kind, slot, microQRParams, std::make_unique<BarcodeQUOX5_MicroQRViewController>());
}

// Works like QRCtrlr::check, but a Micro QR symbol is not linked, so the tail names only the
// version, M1 to M4.
bool MicroQRCtrlr::check(std::span<char> capacityInfo) {
  const quox::QRCode code = quox::makeupCode_MicroQR(microQRParams);
  quox::page2d::publishReadyMark(code.ready);
  char tail[48];
  std::snprintf(tail, sizeof tail, "（型番: M%d ）", microQRParams->appliedVersion);
  capacityText(capacityInfo.data(), capacityInfo.size(), code.used, code.capacity, tail);
  if (!code) quox::setCStr(capacityInfo, "?");
  return bool(code);
}

int MicroQRCtrlr::get_dataParams(UIItemVal_MicroQR* v) {
  quox::_Params_MicroQR_& r = *microQRParams;
  menuValuesOf(r);
  v->errorLevel = r.errorLevel;
  v->version = static_cast<short>(r.version + 2);
  v->mode = static_cast<short>(r.mode + 2);
  v->textBreakHandle = r.textBreakHandle;
  v->maskPattern = static_cast<short>(r.maskPattern + 2);
  showTypedData(v->data);
  const bool valid = check(v->capacityInfo);
  // An invalid result hides the record's appliedVersion from the page, which then receives -1.
  v->appliedVersion = valid ? r.appliedVersion : -1;
  return valid ? 0 : 1;
}

// Follows the order of QRCtrlr::set_dataParams: refuse, store, correct, take the text, check. The
// applied version and the mode go back to the page because the check and the correction can change
// them.
int MicroQRCtrlr::set_dataParams(UIItemVal_MicroQR* v, uint8_t* hadControlCodes) {
  quox::_Params_MicroQR_& r = *microQRParams;
  std::string data(quox::cStrView(v->data));
  bool converted = false;
  if (!withDescriptors(data, r.textBreakHandle, &converted)) return kDataRefused2D;
  r.errorLevel = v->errorLevel;
  r.version = static_cast<int16_t>(v->version - 2);
  r.mode = static_cast<int16_t>(v->mode - 2);
  r.maskPattern = static_cast<int16_t>(v->maskPattern - 2);
  menuValuesOf(r);
  takeTypedData(data, converted, v->data, hadControlCodes);
  const bool valid = check(v->capacityInfo);
  v->appliedVersion = valid ? r.appliedVersion : -1;
  v->mode = static_cast<short>(r.mode + 2);
  return valid ? 0 : 1;
}

void MicroQRCtrlr::getSymbolSizeInfo(char* text, size_t size) {
  const quox::_Params_MicroQR_& r = *microQRParams;
  if (r.appliedVersion < 1 || r.appliedVersion > 4) {
    sizeText(-1, -1, text, size);
    return;
  }
  // A Micro QR symbol is 2v + 9 modules wide, from 11 for M1 to 17 for M4. M3 with a quiet zone of
  // 2 is 15 + 4 = 19 modules, or 9.5 at a module size of 0.5.
  const double s = r.moduleSize * (2.0 * r.appliedVersion + 9 + 2.0 * r.quietModuleWidth);
  sizeText(s, s, text, size);
}

QUOX4PanelCtrlr* makeMicroQRCtrlr(ai_int16 kind, void** slot) { return pageOrNothing(new MicroQRCtrlr(kind, slot)); }

// ---- QRFamilyView ------------------------------------------------------------------

void QRFamilyView::addModeMenu() {
  mode = fillModeMenu(addPopUp("mode", {}));
  mode->setAction([this](ui::Control* sender) { dataAction(sender); });
}

void QRFamilyView::addQRDataControls(int lastMask) {
  textBreakHandle = addPopUp("textBreakHandle", kLineBreaks);
  // Only the record changes: text already converted keeps its descriptors, so there is nothing to
  // check or redraw.
  textBreakHandle->setAction([this](ui::Control*) {
    killFocus();
    setTextBreakHandle(static_cast<short>(textBreakHandle->indexOfSelectedItem()));  // for the next edit
  });
  maskPattern = addPopUp("maskPattern", {});
  addAutomaticMenu(maskPattern, numbered(0, lastMask));
  // Does not go through dataAction, which resets the mask to automatic and would undo the choice
  // just made.
  maskPattern->setAction([this](ui::Control*) {
    killFocus();
    setMaskPattern(static_cast<short>(maskPattern->indexOfSelectedItem()));
    liveUpdate();
  });
  maskPatternInfo = addLabel("maskPatternInfo", "");
  nextY_ += 20;
  readFileBtn = addButton("readFileBtn", "ファイル読み込み...");
  // sendData comes first because it runs the check on the new data; the state of the create button
  // is read only after that.
  readFileBtn->setAction([this](ui::Control*) {
    killFocus();
    if (readDataFile() == -3) return;
    sendData();
    dataLiveUpdate(create->isEnabled());
  });
}

void QRFamilyView::awakeFromNib() {
  Page2DView::awakeFromNib();
  maskPatternInfo->setHidden(true);
}

// Takes menu indexes, whereas updateUIMode below takes the mode as stored in the record, without
// the offset of 2.
void QRFamilyView::showQRDataValues(short modeItem, short textBreak, short maskItem) {
  mode->selectItemAtIndex(modeItem);
  textBreakHandle->selectItemAtIndex(textBreak);
  maskPattern->selectItemAtIndex(maskItem);
}

void QRFamilyView::updateUIMode(short recordMode, short execMode) { titleAutomaticMode(mode, recordMode, execMode); }

// Index 0 stores -2, the automatic mask. The menu is set separately so that it agrees with the
// record.
void QRFamilyView::resetMask() {
  setMaskPattern(0);
  maskPattern->selectItemAtIndex(0);
}

// ---- BarcodeQUOX5_QRViewController ------------------------------------------------

UIItemVal_QR BarcodeQUOX5_QRViewController::values;

// Builds the controls. Menus made by dataMenu go straight to dataAction; type, GS1 and the logo
// guide have handlers of their own that ask or warn before they reach it.
void BarcodeQUOX5_QRViewController::loadView() {
  QRFamilyView::loadView();
  auto dataMenu = [this](const std::string& id, const std::vector<std::string>& items) {
    ui::PopUpButton* p = addPopUp(id, items);
    p->setAction([this](ui::Control* sender) { dataAction(sender); });
    return p;
  };
  type = addPopUp("type", {"モデル1", "モデル2"});
  type->setAction([this](ui::Control*) { typeAction(); });
  errorLevel = dataMenu("errorLevel", {"L (7%)", "M (15%)", "Q (25%)", "H (30%)"});
  version = dataMenu("version", {});
  // Forty versions after the automatic item and the separator, so version v is item v + 1.
  addAutomaticMenu(version, numbered(1, 40));
  addModeMenu();
  linkCount = dataMenu("linkCount", {});
  addAutomaticMenu(linkCount, numbered(1, 16));
  std::vector<std::string> columns = numbered(1, 16);
  // Appended as item 16, so addAutomaticMenu, which puts the automatic item first, does not fit
  // this menu.
  columns.push_back("自動");
  linkMaxColumn = dataMenu("linkMaxColumn", columns);
  GS1QR_f = addCheck("GS1QR_f", "GS1QR コード");
  GS1QR_f->setAction([this](ui::Control*) { GS1QRAction(); });
  addExceptChars();
  addGS1TextLines();
  addQRDataControls(7);
  logoAreaGuide_f = addCheck("logoAreaGuide_f", "ロゴ領域ガイド");
  logoAreaGuide_f->setAction([this](ui::Control*) { logoAreaGuideAction(); });
  // Item 0 is free editing, items 1 to 16 the numbered formats and item 17 the file; the index is
  // stored as formatType without an offset.
  std::vector<std::string> formats = {"自由編集"};
  for (int i = 1; i <= 16; ++i) formats.push_back("フォーマット " + std::to_string(i));
  formats.push_back("ファイル読み込み");
  formatType = addPopUp("formatType", formats);
  formatType->setAction([this](ui::Control*) { formatTypeAction(); });
  addModuleSize();
  addQuietZone();
  addModuleShape();
}

void BarcodeQUOX5_QRViewController::awakeFromNib() {
  QRFamilyView::awakeFromNib();
  // The page offers no format choice; reading a file stays offered.
  formatType->setHidden(true);
  values.formatType = 0;
}

// Only enables or disables items. A selected version that Model 1 lacks is moved back to automatic
// in dataAction.
void BarcodeQUOX5_QRViewController::switchVesionItemOfModel2(bool model2) {
  // Model 1 ends at version 14 (item 15).
  for (size_t i = 16; i < version->numberOfItems(); ++i) version->setItemEnabled(i, model2);
}

void BarcodeQUOX5_QRViewController::switchGS1UIItemsQR() { switchGS1UIItems(isOn(GS1QR_f)); }

// Clears the check box but not the record; dataAction clears the record's flag itself.
void BarcodeQUOX5_QRViewController::enableLogoGuide(bool levelH) {
  logoAreaGuide_f->setEnabled(levelH);
  if (!levelH) logoAreaGuide_f->setState(0);
}

void BarcodeQUOX5_QRViewController::sendData() {
  // Runs first because it corrects the record and checks the data; the mode and execMode read from
  // the record below are then up to date.
  const int invalid = ctrlr()->get_dataParams(&values);
  showData(values.data);
  type->selectItemAtIndex(values.type);
  switchVesionItemOfModel2(values.type != qr::kModel1);
  errorLevel->selectItemAtIndex(values.errorLevel);
  version->selectItemAtIndex(values.version);
  updateUIMode(ctrlr()->qrParams->mode, ctrlr()->qrParams->execMode);
  linkCount->selectItemAtIndex(values.linkCount);
  GS1QR_f->setState(values.GS1QR_f ? 1 : 0);
  GS1TextLines_f->setState(values.GS1TextLines_f ? 1 : 0);
  impCtrlCode->setEnabled(!values.GS1QR_f);
  showExceptChars(values.exceptChars, values.GS1QR_f != 0);
  formatType->selectItemAtIndex(values.formatType);
  linkMaxColumn->selectItemAtIndex(values.linkMaxColumn);
  showQRDataValues(values.mode, values.textBreakHandle, values.maskPattern);
  showResult(values.capacityInfo, invalid == 0);
}

void BarcodeQUOX5_QRViewController::sendParameters() {
  QRFamilyView::sendParameters();
  quox::setJapaneseDefaultFont(page2D()->fields().font, 0, false);
  sendData();
  showCommonValues();
  const quox::_Params_QR_& r = *ctrlr()->qrParams;
  // Read after sendData, which may have replaced a level outside the menu.
  const bool levelH = r.errorLevel == qr::error_level::kH;
  enableLogoGuide(levelH);
  // enableLogoGuide only clears the box, so a guide that is on has to be ticked here from the
  // record.
  logoAreaGuide_f->setState(levelH && r.logoAreaGuide_f ? 1 : 0);
  switchGS1UIItemsQR();
}

// Collects the whole page into values, lets the controller store and check it, then shows what
// came back. typeAction, GS1QRAction and logoAreaGuideAction finish here too.
void BarcodeQUOX5_QRViewController::dataAction(ui::Control* sender) {
  endEditingUnlessText(sender);
  if (!readData(values.data)) return dataLiveUpdate(false);
  values.type = static_cast<short>(type->indexOfSelectedItem());
  values.errorLevel = static_cast<short>(errorLevel->indexOfSelectedItem());
  const bool levelH = values.errorLevel == qr::error_level::kH;  // the menu lists the levels in order
  enableLogoGuide(levelH);
  if (!levelH) ctrlr()->set_logoAreaGuide_f(0);
  // A version Model 1 does not have goes back to automatic.
  if (values.type == qr::kModel1 && version->indexOfSelectedItem() > 15) version->selectItemAtIndex(0);
  values.version = static_cast<short>(version->indexOfSelectedItem());
  values.mode = static_cast<short>(mode->indexOfSelectedItem());
  values.linkCount = static_cast<short>(linkCount->indexOfSelectedItem());
  values.GS1QR_f = isOn(GS1QR_f) ? 1 : 0;
  readExceptChars(values.exceptChars);
  // Any edit through this path stores the data as free editing.
  values.formatType = 0;
  values.linkMaxColumn = static_cast<short>(linkMaxColumn->indexOfSelectedItem());
  values.textBreakHandle = static_cast<short>(textBreakHandle->indexOfSelectedItem());
  resetMask();
  // set_dataParams writes the mask from values, so this must be 0 as well or the old mask would
  // return.
  values.maskPattern = 0;
  uint8_t converted = 0;
  const int result = ctrlr()->set_dataParams(&values, &converted);
  // Nothing is shown for refused text, because values then holds no new check result.
  if (refusedEdit(result)) return;
  updateUIMode(ctrlr()->qrParams->mode, ctrlr()->qrParams->execMode);
  // The controller may have stored another mode than the one selected.
  mode->selectItemAtIndex(values.mode);
  showExceptChars(values.exceptChars, values.GS1QR_f != 0);
  finishEdit(converted, values.data, values.capacityInfo, result);
}

void BarcodeQUOX5_QRViewController::typeAction() {
  killFocus();
  short t = static_cast<short>(type->indexOfSelectedItem());
  // set_type writes the kept type into t, so the menu can be put back without another look at the
  // record. A refusal ends here, before any data is checked.
  if (!ctrlr()->set_type(&t)) {
    type->selectItemAtIndex(t);  // Model 2 kept
    return;
  }
  switchVesionItemOfModel2(t != 0);
  dataAction(type);
}

void BarcodeQUOX5_QRViewController::GS1QRAction() {
  killFocus();
  const bool on = isOn(GS1QR_f);
  if (!ctrlr()->set_GS1QR_f(on ? 1 : 0)) {
    GS1QR_f->setState(on ? 0 : 1);  // declined: as before the click
    return;
  }
  // set_GS1QR_f has already loaded the preset and sent the items to the page; these lines bring
  // the dependent controls in step before dataAction reads them.
  impCtrlCode->setEnabled(!on);
  switchGS1UIItemsQR();
  dataAction(GS1QR_f);
}

void BarcodeQUOX5_QRViewController::logoAreaGuideAction() {
  killFocus();
  const bool on = isOn(logoAreaGuide_f);
  ctrlr()->set_logoAreaGuide_f(on ? 1 : 0);
  // The warning appears only when the guide is switched on; it informs and does not undo the
  // choice.
  if (on) sAIUser->OKAlert(message(PageMessage::QRLogoGuideWarning), true, kLogoGuideWarningKey);
  dataAction(logoAreaGuide_f);
}

void BarcodeQUOX5_QRViewController::formatTypeAction() {
  killFocus();
  short t = static_cast<short>(formatType->indexOfSelectedItem());
  // An accepted change has refreshed the page and, with live on, regenerated.
  if (!ctrlr()->set_formatType(&t)) formatType->selectItemAtIndex(t);
}

// ---- BarcodeQUOX5_MicroQRViewController -------------------------------------------

UIItemVal_MicroQR BarcodeQUOX5_MicroQRViewController::values;

void BarcodeQUOX5_MicroQRViewController::loadView() {
  QRFamilyView::loadView();
  errorLevel = addPopUp("errorLevel", {"L (7%)", "M (15%)", "Q (25%)"});
  selectedVersion = addPopUp("selectedVersion", {});
  // M1 to M4 are items 2 to 5, matching the stored versions 0 to 3 plus 2.
  addAutomaticMenu(selectedVersion, numbered(1, 4, "M"));
  for (ui::PopUpButton* p : {errorLevel, selectedVersion})
    p->setAction([this](ui::Control* sender) { dataAction(sender); });
  addModeMenu();
  addQRDataControls(3);
  addModuleSize();
  addQuietZone();
  addModuleShape();
}

bool BarcodeQUOX5_MicroQRViewController::switchErrorLevelItemOfVersion(short v) {
  // After an invalid check the page holds -1, so the version left in the record is used. If that
  // is not 1 to 4 either, the menu stays as it is and the result is false.
  if (v < 1) v = ctrlr()->microQRParams->appliedVersion;
  const long before = errorLevel->indexOfSelectedItem();
  if (v == 2 || v == 3) {
    // M2 and M3 have no level Q.
    errorLevel->setEnabled(true);
    errorLevel->setItemEnabled(2, false);
    // Q moves down to M, the highest level these versions have. With Q selected and M3 applied,
    // the selection goes from 2 to 1 and the result is true.
    if (before == 2) errorLevel->selectItemAtIndex(1);
  } else if (v == 4) {
    errorLevel->setEnabled(true);
    errorLevel->setItemEnabled(2, true);
  } else if (v == 1) {
    // The selection stays where it was, so this case reports no change and starts no second check.
    errorLevel->setEnabled(false);  // M1 detects errors only
  }
  return errorLevel->indexOfSelectedItem() != before;
}

void BarcodeQUOX5_MicroQRViewController::sendData() {
  const int invalid = ctrlr()->get_dataParams(&values);
  showData(values.data);
  errorLevel->selectItemAtIndex(values.errorLevel);
  selectedVersion->selectItemAtIndex(values.version);
  // Comes after the level has been selected, since it compares and may move the current selection.
  // Its result is not used here, so the record is not sent again.
  switchErrorLevelItemOfVersion(values.appliedVersion);
  updateUIMode(ctrlr()->microQRParams->mode, ctrlr()->microQRParams->execMode);
  showQRDataValues(values.mode, values.textBreakHandle, values.maskPattern);
  showResult(values.capacityInfo, invalid == 0);
}

void BarcodeQUOX5_MicroQRViewController::sendParameters() {
  QRFamilyView::sendParameters();
  quox::setJapaneseDefaultFont(page2D()->fields().font, 0, false);
  sendData();
  showCommonValues();
}

// Like the QR page's dataAction, but with a possible second pass: the version is known only after
// a check, and it decides which levels are offered.
void BarcodeQUOX5_MicroQRViewController::dataAction(ui::Control* sender) {
  endEditingUnlessText(sender);
  if (!readData(values.data)) return dataLiveUpdate(false);
  values.errorLevel = static_cast<short>(errorLevel->indexOfSelectedItem());
  values.version = static_cast<short>(selectedVersion->indexOfSelectedItem());
  values.mode = static_cast<short>(mode->indexOfSelectedItem());
  resetMask();
  values.maskPattern = 0;
  uint8_t converted = 0;
  int result = ctrlr()->set_dataParams(&values, &converted);
  if (refusedEdit(result)) return;
  updateUIMode(ctrlr()->microQRParams->mode, ctrlr()->microQRParams->execMode);
  mode->selectItemAtIndex(values.mode);
  // A level the version in use lacks moves in the menu: the record follows and is checked again.
  if (switchErrorLevelItemOfVersion(values.appliedVersion)) {
    values.errorLevel = static_cast<short>(errorLevel->indexOfSelectedItem());
    // A separate flag, because the text already holds descriptors in the second pass. The first
    // flag must survive for finishEdit to know that the typed text was converted.
    uint8_t again = 0;
    result = ctrlr()->set_dataParams(&values, &again);
    // The new level can lead to another version, so the menu is adjusted once more. The result is
    // ignored, which limits the work to two checks.
    switchErrorLevelItemOfVersion(values.appliedVersion);
  }
  finishEdit(converted, values.data, values.capacityInfo, result);
}
