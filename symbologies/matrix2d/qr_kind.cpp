// QR Code operations: defaults, make-up into a code, generation of a code at a
// placement and live regeneration, the logo-area guide.
#include <cstring>
#include <string>

#include "foundation/composed_code.h"
#include "foundation/data_report.h"
#include "foundation/bc_colors.h"
#include "foundation/preset_store.h"
#include "foundation/symbology_table.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "foundation/quox_globals.h"
#include "symbologies/matrix2d/qr_common.h"
#include "symbologies/matrix2d/qr_data.h"
#include "symbologies/matrix2d/qr_layout.h"
#include "symbologies/matrix2d/qr_params.h"

namespace quox {

namespace {

// Turns a QR Code parameter record into a code and then into art. makeupCode_QR converts the data,
// writes the results back into the record and returns a QRCode; genBarcodeWith_QR encodes that
// code, lays it out, builds the art and adds the logo-area guide. Placement and regeneration both
// go through typedCode first, which refills the converted field from dataUTF8, so a build starts
// from what was typed and not from an earlier conversion. The record is shared state: the make-up
// leaves in it the mode and separator that the text step reads.
constexpr const char* kSampleURL = "https://www.example.com/";
constexpr const char* kGS1Sample = "(01)04901234567894(8200)https://www.example.com/";

// Fills the converted field and the typed one alike, because typedCode later overwrites data with
// dataUTF8.
void setSample(_Params_QR_* r) {
  const char* sample = qrSampleData(qr::gs1_qr::isOn(r->GS1QR_f));
  setCStrWhole(r->data, sample);
  setCStrWhole(r->dataUTF8, sample);
  r->GS1TextLines_f = qr::gs1_qr::isOn(r->GS1QR_f) ? 1 : 0;
}

// The record is cleared first, so fields not set below hold their default values; setSample reads
// GS1QR_f and so must follow the clearing.
void factoryQR(_Params_QR_* r) {
  *r = _Params_QR_{};
  setCStrWhole(r->head.presetFileName, "QUOX5_PST_QR.txt");
  setCStrWhole(r->head.oldPresetFileName, "QUOX4_PST_QR.txt");
  initBCColor(r->head.colors);
  qr::setQRDefaultFont(&r->font);
  setSample(r);
}

// GS1QR_f goes in twice, once for the conversion and once for the check, and the two must agree.
qr::QRMakeupOptions makeupOptions(const _Params_QR_& r) {
  qr::QRMakeupOptions o;
  o.mode = r.mode;
  o.GS1QR_f = r.GS1QR_f;
  o.textBreakHandle = r.textBreakHandle;
  o.exceptChars = std::string(cStrView(r.exceptChars));
  o.check.type = r.type;
  o.check.errorLevel = r.errorLevel;
  o.check.versionModel1 = r.versionModel1;
  o.check.versionModel2 = r.versionModel2;
  o.check.linkCount = r.linkCount;
  o.check.GS1QR_f = r.GS1QR_f;
  o.check.formatType = r.formatType;
  return o;
}

// Makes the guide path above the barcode just built; a host failure leaves the
// barcode as it is, without the guide.
void makeLogoGuide(const QRLogoGuide& guide, AIArtHandle barcode) {
  if (!guide.present || !barcode) return;
  AIBoolean shown = true;
  // Hidden guides are switched on so that the new path can be seen; if the query fails, the view
  // setting is left alone.
  if (!sAIDocumentView->GetShowGuides(nullptr, &shown) && !shown) sAIDocumentView->SetShowGuides(nullptr, true);
  AIArtHandle path = nullptr;
  if (sAIArt->NewArt(kPathArt, kPlaceAbove, barcode, &path)) return;
  AIPathSegment segs[4];
  // Anchor and both direction points coincide, which gives straight sides and sharp corners.
  for (int i = 0; i < 4; ++i) segs[i] = AIPathSegment{guide.corners[i], guide.corners[i], guide.corners[i], true};
  if (sAIPath->SetPathSegmentCount(path, 4) || sAIPath->SetPathSegments(path, 0, 4, segs)) return;
  if (sAIPath->SetPathClosed(path, true)) return;
  sAIPath->SetCenterPointVisible(path, true);
  sAIPath->SetPathGuide(path, true);
}

ASErr layoutAndBuild(_Params_QR_* r, const QRCode& code, const std::vector<qr::QRSymbol>& symbols,
                     const AIRealMatrix& matrix, int replace, QRLogoGuide* guide, ArtBuildState& state) {
  PI pi;
  // The counts are set before the setup calls, since the records are sized from them.
  pi.pathCount = qrPathCount(symbols);
  pi.textCount = r->text_f ? 1 : 0;
  ASErr err = setupBarcodePathInfo(&pi);
  if (!err) err = setupTextsInfo(&pi);
  if (!err) {
    QRTextMetrics metrics;
    if (r->text_f) qr::qrFontMetrics(&r->font, &metrics.ascent, &metrics.descent);
    formQR(*r, symbols, metrics, matrix, &pi, guide);
    if (r->text_f && pi.texts && pi.textCount > 0) pi.setLongText(pi.texts[0], code.text);
    const qr::ArtFlags flags{r->art,           r->frameOpaque_f,   r->frameOpacity,    r->text_f,
                             r->outlineText_f, r->symbolReverse_f, r->barOverprint_f,  r->textOverprint_f,
                             r->moduleShape};
    Params_MakeupBC request = qr::makeRequest(flags, r->head);
    err = qr::buildArt(&request, &pi, replace, state);
  }
  // Errors are carried in err instead of returned early, so both releases run on failure too.
  releaseTextInfo(&pi);
  releaseBarcodePathInfo(&pi);
  return err;
}

// The code of the data as typed: the converted field refilled from dataUTF8, then the
// make-up; not ready when the typed data do not fit that field.
QRCode typedCode(_Params_QR_* r) {
  return setCStrWhole(r->data, cStrView(r->dataUTF8)) ? makeupCode_QR(r) : QRCode{};
}

}  // namespace

const char* qrSampleData(bool gs1) { return gs1 ? kGS1Sample : kSampleURL; }

ASErr setupDefaultParms_QR(_Params_QR_* r) {
  initQRData();
  // Factory values first: a block read keeps them for the keys it lacks, and a
  // failed read leaves them as they are.
  factoryQR(r);
  if (readPresetData(r, -1) == kNoErr) return kNoErr;
  return newPresetFile(r);
}

QRCode makeupCode_QR(_Params_QR_* r) {
  QRCode code;
  // A copy is needed, because r->data is overwritten below with the converted data.
  const std::string typed(cStrView(r->data));
  if (r->mode == qr::data_mode::kAutomatic) setCStrWhole(r->dataUTF8, typed);
  qr::QRMakeupResult res;
  const bool ok = qr::makeupQRMessage(typed, makeupOptions(*r), res);
  publishDataReport(res.report);
  // Copied before the outcome is tested, so the caller gets both numbers even for data that make
  // no code.
  code.capacity = res.check.capacity;
  code.used = res.check.used;
  // The order of the tests matters: the converted data reach the record only once the make-up has
  // succeeded with at least one symbol. Data too long for the field leave the code not ready.
  code.ready = ok && res.check.appliedLinkCount >= 1 && setCStrWhole(r->data, res.data);
  if (code.ready) {
    code.message = std::move(res.message);
    code.parts = std::move(res.check.parts);
    code.appliedMode = res.check.appliedMode;
    code.appliedVersion = res.check.appliedVersion;
    code.appliedLinkCount = res.check.appliedLinkCount;
  }
  if (!code.ready) return code;
  // qrText reads the mode, the separator and the converted data from the record, so they are
  // stored before it is called.
  r->execMode = res.execMode;
  r->gs1Separator = res.gs1Separator;
  r->appliedVersion = code.appliedVersion;
  r->appliedLinkCount = code.appliedLinkCount;
  code.text = qrText(*r, code.message);
  return code;
}

bool makeupCode_QR(_Params_QR_* r, long* capacity, long* used) {
  const QRCode code = makeupCode_QR(r);
  *capacity = code.capacity;
  *used = code.used;
  return code.ready;
}

ASErr genBarcodeWith_QR(_Params_QR_* r, const QRCode& code, const AIRealMatrix* matrix, int replace,
                        ArtBuildState& state) {
  if (code.appliedVersion == -1) return kNoErr;
  // A negative pattern makes formQRSymbol choose the mask by penalty; with replace at 0 the
  // record's own pattern stays in force.
  if (replace) r->maskPattern = -2;
  std::vector<qr::QRSymbol> symbols;
  if (ASErr err = encodeQRSymbols(*r, code, &symbols)) return err;
  QRLogoGuide guide;
  if (ASErr err = layoutAndBuild(r, code, symbols, *matrix, replace, &guide, state)) return err;
  // The guide comes last because it is placed above the art whose handle the build leaves in
  // state.
  makeLogoGuide(guide, state.liveBCArt);
  return kNoErr;
}

ASErr genBarcode_QR(_Params_QR_* r, const AIRealMatrix* matrix, int replace, const ArtWorkArea& area) {
  const QRCode code = typedCode(r);
  return buildInArea(area, kQRSymbologyCode, replace,
                          [&](ArtBuildState& state) { return genBarcodeWith_QR(r, code, matrix, replace, state); });
}

ASErr generateBarcode_QR(_Params_QR_* r, AIArtHandle location, const MadeCode& shown, const ArtWorkArea& area) {
  // Without a ready code on the page, this succeeds and leaves the artwork as it is.
  if (!shown.ready) return kNoErr;
  AIRealMatrix matrix;
  if (ASErr err = qr::regenerationMatrix(location, kQRSymbologyCode, &matrix)) return err;
  const QRCode code = typedCode(r);
  if (!code) {
    tellCodeGone(area);  // the data no longer make a code
    return qr::kErrEncode;
  }
  return buildInArea(area, kQRSymbologyCode, 0,
                          [&](ArtBuildState& state) { return genBarcodeWith_QR(r, code, &matrix, 0, state); });
}

}  // namespace quox
