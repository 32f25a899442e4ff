// Barcode data read back from the tags, one reader per record layout.
#include "merge/engine/barcode_start_data.h"

#include <cstring>
#include <iterator>
#include <vector>

#include "foundation/charset.h"
#include "foundation/quox_globals.h"
#include "foundation/sjis_convert.h"
#include "host/sdk/AIDocument.h"
#include "merge/engine/merge_barcode.h"
#include "symbologies/databar/databar_params.h"
#include "symbologies/ean_upc/ean_upc_records.h"
#include "symbologies/ean_upc/jan13.h"
#include "symbologies/ean_upc/jan8.h"
#include "symbologies/ean_upc/upca.h"
#include "symbologies/ean_upc/upce.h"
#include "symbologies/linear/code11_module.h"
#include "symbologies/linear/code128_module.h"
#include "symbologies/linear/code39_module.h"
#include "symbologies/linear/code93_module.h"
#include "symbologies/linear/codabar_module.h"
#include "symbologies/linear/itf_module.h"
#include "symbologies/linear/postal_module.h"
#include "symbologies/linear/tof_module.h"
#include "symbologies/matrix2d/dm_params.h"
#include "symbologies/matrix2d/pdf417_params.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {
namespace {

std::string pascal(const unsigned char* field) { return std::string(reinterpret_cast<const char*>(field + 1), field[0]); }

// The 2D kinds keep C strings; text stored in the host's legacy encoding becomes UTF-8.
std::string cText(const char* field, size_t size) {
  std::string text(field, strnlen(field, size));
  if (text.empty() || isUTF8String(text.c_str(), true)) return text;
  std::vector<char> buf(text.size() * 3 + 1);
  std::memcpy(buf.data(), text.c_str(), text.size() + 1);
  ShiftJIS_To_UTF8(buf.data(), buf.size(), false, g ? g->foundationFields.textEncoding : 256);
  return buf.data();
}

using Reader = bool (*)(const void* record, std::string& data);

template <bool (*IncludesCD)(const unsigned char*)>
bool readEanUpc(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_EANUPC_*>(r);
  data = joinBarcodeTexts(pascal(p->data), pascal(p->addonData));
  return IncludesCD(p->data);
}
bool readBook(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_BOOK_*>(r);
  std::string first = pascal(p->JANPrfx1);
  if (!first.empty() && p->ISBNCode[0]) first += "-";
  data = joinBarcodeTexts(first + pascal(p->ISBNCode), pascal(p->CPCode));
  return false;
}
bool readMagazine(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_MAGZ_*>(r);
  data = joinBarcodeTexts(pascal(p->data), pascal(p->addonData));
  return false;
}
// Linear kinds whose check-digit option 1 means the data holds the check digit.
template <class R>
bool readWithCDOption(const void* r, std::string& data) {
  const auto* p = static_cast<const R*>(r);
  data = pascal(p->data);
  return p->CDOption == 1;
}
template <class R, bool UserCD>
bool readPlain(const void* r, std::string& data) {
  data = pascal(static_cast<const R*>(r)->data);
  return UserCD;
}
bool readITF(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_ITF_*>(r);
  data = pascal(p->data);
  return includeCheckDigit_ITF(p->data);
}
template <RSSKind Kind>
bool readDataBar(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_RSS_*>(r);
  data = rssHasComposite(Kind, p->version) ? joinBarcodeTexts(pascal(p->data), pascal(p->_2D_data)) : pascal(p->data);
  return Kind == RSSKind::Expanded ? p->checkDigitInData_f != 0 : true;
}
bool readQR(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_QR_*>(r);
  data = cText(p->data, sizeof p->data);
  return p->GS1QR_f != 0;
}
bool readMicroQR(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_MicroQR_*>(r);
  data = cText(p->data, sizeof p->data);
  return false;
}
bool readDataMatrix(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_DataMatrix_*>(r);
  data = cText(p->data, sizeof p->data);
  return p->GS1DataMatrix_f != 0;
}
bool readPDF417(const void* r, std::string& data) {
  const auto* p = static_cast<const _Params_PDF417_*>(r);
  data.assign(p->data, strnlen(p->data, sizeof p->data));
  return false;
}

// Indexed by symbology code; codes 4, 7 and 8 have no kind.
const Reader kReaders[] = {
    readEanUpc<includeCheckDigit_JAN13>,          // 0 JAN-13
    readEanUpc<includeCheckDigit_JAN8>,           // 1 JAN-8
    readEanUpc<includeCheckDigit_UPCA>,           // 2 UPC-A
    readEanUpc<includeCheckDigit_UPCE>,           // 3 UPC-E
    nullptr,                                      // 4
    readBook,                                     // 5 book code
    readMagazine,                                 // 6 periodical code
    nullptr,                                      // 7
    nullptr,                                      // 8
    readWithCDOption<_Params_NW7_>,               // 9 Codabar
    readWithCDOption<_Params_CODE39_>,            // 10 Code 39
    readPlain<_Params_CODE128_, false>,           // 11 Code 128
    readPlain<_Params_CODE128_, true>,            // 12 GS1-128
    readITF,                                      // 13 ITF
    readWithCDOption<_Params_TOF_>,               // 14 Interleaved 2 of 5
    readPlain<_Params_POST_, false>,              // 15 Japan Post
    readQR,                                       // 16 QR
    readMicroQR,                                  // 17 Micro QR
    readWithCDOption<_Params_TOF_>,               // 18 Industrial 2 of 5
    readWithCDOption<_Params_TOF_>,               // 19 Matrix 2 of 5
    readWithCDOption<_Params_TOF_>,               // 20 NEC 2 of 5
    readWithCDOption<_Params_TOF_>,               // 21 MSI Plessey
    readWithCDOption<_Params_CODE11_>,            // 22 Code 11
    readPlain<_Params_CODE93_, false>,            // 23 Code 93
    readPlain<_Params_PostNet_, false>,           // 24 POSTNET
    readDataBar<RSSKind::Type1>,                  // 25 DataBar type 1
    readDataBar<RSSKind::Limited>,                // 26 DataBar type 2
    readDataBar<RSSKind::Expanded>,               // 27 DataBar type 3
    readDataMatrix,                               // 28 Data Matrix
    readPDF417,                                   // 29 PDF417
};

}  // namespace

std::string joinBarcodeTexts(const std::string& first, const std::string& second) {
  if (second.empty()) return first;
  std::string out;
  for (char c : first) out += c == '&' ? std::string("&&") : std::string(1, c);
  return out + "&" + second;
}

ASErr barcodeStartData(AIArtHandle barcodeGroup, int16_t symbologyCode, std::string& data, bool& userCheckDigit) {
  data.clear();
  userCheckDigit = false;
  if (symbologyCode < 0 || symbologyCode >= int16_t(std::size(kReaders)) || !kReaders[symbologyCode]) return kNoErr;
  void* block = nullptr;
  ASErr err = getBarcodeParamsFromTag_Lay(barcodeGroup, symbologyCode, &block, false);
  if (!err && block) userCheckDigit = kReaders[symbologyCode](block, data);
  if (block) sSPBlocks->FreeBlock(block);
  if (g) g->mergeBCParams = nullptr;
  return err;
}

}  // namespace quox
