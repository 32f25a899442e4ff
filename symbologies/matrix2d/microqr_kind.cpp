// Micro QR Code operations (defaults, make-up into a code, generation of a code,
// live regeneration) and the symbology table rows of the QR family.
#include <cstring>
#include <string>

#include "foundation/composed_code.h"
#include "foundation/data_report.h"
#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/encoded_kind_ops.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_layout.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {

namespace {

constexpr const char* kMicroQRSample = "12345";

void factoryMicroQR(_Params_MicroQR_* r) {
  *r = _Params_MicroQR_{};
  setCStrWhole(r->head.presetFileName, "QUOX5_PST_MicroQR.txt");
  setCStrWhole(r->head.oldPresetFileName, "QUOX4_PST_MicroQR.txt");
  initBCColor(r->head.colors);
  qr::setQRDefaultFont(&r->font);
  setCStrWhole(r->data, kMicroQRSample);
  setCStrWhole(r->dataUTF8, kMicroQRSample);
}

ASErr layoutAndBuild(_Params_MicroQR_* r, const QRCode& code, const qr::QRSymbol& symbol, const AIRealMatrix& matrix,
                     int replace, ArtBuildState& state) {
  PI pi;
  pi.pathCount = 1 + qr::darkModuleCount(symbol);
  pi.textCount = r->text_f ? 1 : 0;
  ASErr err = setupBarcodePathInfo(&pi);
  if (!err) err = setupTextsInfo(&pi);
  if (!err) {
    QRTextMetrics metrics;
    if (r->text_f) qr::qrFontMetrics(&r->font, &metrics.ascent, &metrics.descent);
    formMicroQR(*r, symbol, metrics, matrix, &pi);
    if (r->text_f && pi.texts && pi.textCount > 0) pi.setLongText(pi.texts[0], code.text);
    const qr::ArtFlags flags{r->art,           r->frameOpaque_f,   r->frameOpacity,   r->text_f,
                             r->outlineText_f, r->symbolReverse_f, r->barOverprint_f, r->textOverprint_f,
                             r->moduleShape};
    Params_MakeupBC request = qr::makeRequest(flags, r->head);
    err = qr::buildArt(&request, &pi, replace, state);
  }
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  return err;
}

// The code of the data as typed: the converted field refilled from dataUTF8, then the
// make-up; not ready when the typed data do not fit that field.
QRCode typedCode(_Params_MicroQR_* r) {
  return setCStrWhole(r->data, cStrView(r->dataUTF8)) ? makeupCode_MicroQR(r) : QRCode{};
}

}  // namespace

ASErr setupDefaultParms_MicroQR(_Params_MicroQR_* r) {
  initQRData();
  factoryMicroQR(r);
  if (readPresetData(r, -1) == kNoErr) return kNoErr;
  return newPresetFile(r);
}

QRCode makeupCode_MicroQR(_Params_MicroQR_* r) {
  QRCode code;
  code.capacity = 0;
  const std::string typed(cStrView(r->data));
  if (r->mode == qr::data_mode::kAutomatic) setCStrWhole(r->dataUTF8, typed);
  microqr::MicroQROptions opt;
  opt.errorLevel = r->errorLevel;
  opt.version = r->version;
  opt.maskPattern = r->maskPattern;
  qr::MicroQRMakeupResult res;
  res.check.appliedVersion = r->appliedVersion;
  const bool ok = qr::makeupMicroQRMessage(typed, r->mode, r->textBreakHandle, opt, res);
  publishDataReport(res.report);
  code.capacity = res.check.capacity;
  code.used = res.check.used;
  r->appliedVersion = res.check.appliedVersion;
  code.ready = ok && setCStrWhole(r->data, res.data);
  if (code.ready) {
    code.parts = {res.message};
    code.message = std::move(res.message);
    code.appliedMode = res.execMode;
    code.appliedVersion = res.check.appliedVersion;
    r->execMode = res.execMode;
    const std::string_view message(reinterpret_cast<const char*>(code.message.data()), code.message.size());
    code.text = qr::longText(message, qr::messageIsShiftJIS(r->execMode, r->mode));
  }
  return code;
}

bool makeupCode_MicroQR(_Params_MicroQR_* r, long* capacity, long* used) {
  const QRCode code = makeupCode_MicroQR(r);
  *capacity = code.capacity;
  *used = code.used;
  return code.ready;
}

ASErr genBarcodeWith_MicroQR(_Params_MicroQR_* r, const QRCode& code, const AIRealMatrix* matrix, int replace,
                             ArtBuildState& state) {
  if (code.appliedVersion == -1) return kNoErr;
  if (replace) r->maskPattern = -2;
  qr::QRSymbol symbol;
  if (ASErr err = encodeMicroQRSymbol(*r, code, &symbol)) return err;
  return layoutAndBuild(r, code, symbol, *matrix, replace, state);
}

ASErr genBarcode_MicroQR(_Params_MicroQR_* r, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area) {
  const QRCode code = typedCode(r);
  return buildInArea(area, kMicroQRSymbologyCode, replace, [&](ArtBuildState& state) {
    return genBarcodeWith_MicroQR(r, code, matrix, replace, state);
  });
}

ASErr generateBarcode_MicroQR(_Params_MicroQR_* r, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  if (!shown.ready) return kNoErr;
  AIRealMatrix matrix;
  if (ASErr err = qr::regenerationMatrix(location, kMicroQRSymbologyCode, &matrix)) return err;
  const QRCode code = typedCode(r);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return qr::kErrEncode;
  }
  return buildInArea(area, kMicroQRSymbologyCode, 0, [&](ArtBuildState& state) {
    return genBarcodeWith_MicroQR(r, code, &matrix, 0, state);
  });
}

ASErr registerQRSymbologies() {
  using QR = EncodedKindOps<_Params_QR_, QRCode, setupDefaultParms_QR, makeupCode_QR, nullptr, genBarcodeWith_QR,
                            generateBarcode_QR, setTagParams_QR, getTagParams_QR, setPresetBlockData_QR,
                            getPresetBlockData_QR>;
  using MicroQR = EncodedKindOps<_Params_MicroQR_, QRCode, setupDefaultParms_MicroQR, makeupCode_MicroQR, nullptr,
                                 genBarcodeWith_MicroQR, generateBarcode_MicroQR, setTagParams_MicroQR,
                                 getTagParams_MicroQR, setPresetBlockData_MicroQR, getPresetBlockData_MicroQR>;
  if (ASErr err = setSymbologyOps(BarcodeKind::QR, kindOps<QR>())) return err;
  return setSymbologyOps(BarcodeKind::MicroQR, kindOps<MicroQR>());
}

}  // namespace quox
