// Field text into text frames, and image files into marker texts and images.
#include "merge/engine/replace_art.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "foundation/art_tags.h"
#include "host/sdk/AIPlaced.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AIUser.h"
#include "merge/engine/data_paths.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/template_art.h"
#include "merge/engine/text_fit.h"

namespace quox {
namespace {

// Descriptors by code (the last row stands for 127) and their alternatives.
const char* const kCtrlCodeDescriptor[33] = {
    "<NUL>", "<SOH>", "<STX>", "<ETX>", "<EOT>", "<ENQ>", "<ACK>", "<BEL>", "<BS>",  "<HT>",  "<LF>",
    "<VT>",  "<FF>",  "<CR>",  "<SO>",  "<SI>",  "<DLE>", "<DC1>", "<DC2>", "<DC3>", "<DC4>", "<NAK>",
    "<SYN>", "<ETB>", "<CAN>", "<EM>",  "<SUB>", "<ESC>", "<FS>",  "<GS>",  "<RS>",  "<US>",  "<DEL>"};
const char* const kCtrlCodeDescriptor2[33] = {
    "", "", "", "", "", "", "", "", "", "<TAB>", "", "", "", "", "", "", "", "", "", "", "", "",
    "", "", "", "", "", "", "<IS4>", "<IS3>", "<IS2>", "<IS1>", ""};

char codeOfRow(int row) { return row == 32 ? char(127) : char(row); }

// The code of the len-byte descriptor at text[i], or -1.
int matchDescriptor(const std::string& text, size_t i, size_t len) {
  for (int row = 0; row < 33; ++row)
    for (const char* d : {kCtrlCodeDescriptor[row], kCtrlCodeDescriptor2[row]})
      if (std::strlen(d) == len && text.compare(i, len, d) == 0) return static_cast<unsigned char>(codeOfRow(row));
  return -1;
}

constexpr int32_t kMoveTextOptions = 47;
constexpr int32_t kPlaceArtOptions = 1135;
constexpr int32_t kGraphObjectOptions = 111;
constexpr int32_t kImageMoveOptions = 33;

ASErr moveBy(AIArtHandle art, double x, double y, int32_t options) {
  AIRealMatrix m;
  m.tx = x;
  m.ty = -y;
  return sAITransformArt->TransformArt(art, &m, 1.0, options);
}

std::u16string toUTF16Bounded(const std::string& text) {
  std::u16string u = ai::UnicodeString::FromUTF8(text).as_UTF16();
  if (u.size() > kMaxInsertUnits) {
    size_t n = kMaxInsertUnits;
    if (n > 0 && u[n - 1] >= 0xD800 && u[n - 1] <= 0xDBFF) --n;  // no half pair
    u.resize(n);
  }
  return u;
}

ASErr fitAfterReplace(AIArtHandle textArt, const std::string& text, const LayOpt* fit) {
  if (text.empty() || !g) return kNoErr;
  if (fit) {
    if ((fit->adjustMode == text_fit::kTracking || fit->adjustMode == text_fit::kTrackingThenScale) &&
        !g->ignoreTextAdjust_f)
      return adjustRecordText(textArt, &text, true, *fit);
    return kNoErr;
  }
  if (!g->adjustText_f) return kNoErr;
  Params_TextAdjust defaults;
  const auto* settings = g->textAdjustParams ? static_cast<const Params_TextAdjust*>(g->textAdjustParams) : &defaults;
  return adjustRecordText_SameStyle(textArt, &text, true, *settings);
}

// The file a field names for an image: a regular file, or empty.
std::string imageFileFor(const std::string& fieldText, const std::string& dataFilePath) {
  std::string path;
  getFilePathAndFileSpec(fieldText, dataFilePath, path);
  return isPlaceableImageFile(path) ? path : std::string();
}

// A bare name looks beside the file the image came from first, then beside the data.
std::string imageFileBeside(const std::string& fieldText, const std::string& currentFile,
                            const std::string& dataFilePath) {
  if (assumeFilePath(fieldText)) return imageFileFor(fieldText, dataFilePath);
  if (!currentFile.empty()) {
    const std::string beside = changeFileNameInSamePath(currentFile, fieldText);
    if (isPlaceableImageFile(beside)) return beside;
  }
  return imageFileFor(fieldText, dataFilePath);
}

ASErr imageBounds(AIArtHandle image, AIRealRect& r) { return sAIArt->GetArtBounds(image, &r); }

// Scales the image about its top-left corner and puts that corner at (left, top).
ASErr fitImage(AIArtHandle image, double sx, double sy, double left, double top) {
  AIRealRect b;
  if (ASErr err = imageBounds(image, b)) return err;
  AIRealMatrix m;
  m.a = sx;
  m.d = sy;
  m.tx = left - sx * b.left;
  m.ty = top - sy * b.top;
  return sAITransformArt->TransformArt(image, &m, 1.0, kTransformObjects);
}

// A quotient the host's real arithmetic gives for a zero divisor counts as 1.
double safeRatio(double num, double den) {
  if (den == 0 || !std::isfinite(num / den)) return 1.0;
  return num / den;
}

ASErr placeMarkerImage(AIArtHandle textArt, AIArtHandle image, double x, double y, double scaleH, double scaleV) {
  int16_t type = kPointTextType;
  if (ASErr err = sAITextFrame->GetType(textArt, &type)) return err;
  ATE::ITextRange range;
  sAITextFrame->GetATETextRange(textArt, &range);
  const int16_t just = range.GetUniqueParaFeatures().GetJustification();
  AIRealRect ib;
  if (ASErr err = imageBounds(image, ib)) return err;
  const double w = ib.right - ib.left, h = ib.top - ib.bottom;
  if (type == kPointTextType) {
    AIRealPoint anchor;
    if (ASErr err = sAITextFrame->GetTextAnchor(textArt, &anchor)) return err;
    double left = anchor.h + x, top = anchor.v - y;
    const double sw = w * scaleH, sh = h * scaleV;
    const double part = just == ATE::kRightJustify ? 1.0 : just == ATE::kCenterJustify ? 0.5 : 0.0;
    if (ATE::ITextFrame(textArt).GetOrientation() == kVerticalTextOrientation)
      top += sh * part;
    else
      left -= sw * part;
    return fitImage(image, scaleH, scaleV, left, top);
  }
  AIRealRect fb;
  if (ASErr err = sAITextFrame->GetTextFramePathBounds(textArt, &fb)) return err;
  const double fw = fb.right - fb.left, fh = fb.top - fb.bottom;
  double left = fb.left + x, top = fb.top - y;
  if (just == ATE::kFullJustifyLastLineFull) return fitImage(image, safeRatio(fw, w), safeRatio(fh, h), left, top);
  const double s = fw > fh ? safeRatio(fh, h) : safeRatio(fw, w);
  const double part = just == ATE::kRightJustify ? 1.0 : just == ATE::kCenterJustify ? 0.5 : 0.0;
  if (fw > fh)
    left += (fw - w * s) * part;
  else
    top -= (fh - h * s) * part;
  return fitImage(image, s, s, left, top);
}

// Places the file as new art directly above `above`; null when the host refuses it.
AIArtHandle placeFileAbove(const std::string& file, AIArtHandle above, bool linked) {
  ai::FilePath path(file);
  AIPlaceRequestData req;
  req.m_lPlaceMode = kVanillaPlace;
  req.m_pFilePath = &path;
  req.m_lParam = linked;
  if (sAIPlaced->ExecPlaceRequest(req) != kNoErr || !req.m_hNewArt) return nullptr;
  if (sAIArt->ReorderArt(req.m_hNewArt, kPlaceAbove, above) != kNoErr) {
    sAIArt->DisposeArt(req.m_hNewArt);
    return nullptr;
  }
  return req.m_hNewArt;
}

// Replaces an image by a file, keeping its tags on the new art. -1 when refused.
ASErr replaceImageByFile(AIArtHandle art, const std::string& file, bool linked, AIArtHandle& out) {
  AIArtHandle keeper = nullptr;
  if (ASErr err = sAIArt->NewArt(kPathArt, kPlaceAbove, art, &keeper)) return err;
  ASErr result = copyTags(art, keeper);
  if (!result) {
    ai::FilePath path(file);
    AIPlaceRequestData req;
    req.m_lPlaceMode = kForceReplace;
    req.m_hOldArt = art;
    req.m_pFilePath = &path;
    req.m_lParam = linked;
    if (sAIPlaced->ExecPlaceRequest(req) != kNoErr || !req.m_hNewArt) {
      result = -1;
    } else {
      out = req.m_hNewArt;
      result = copyTags(keeper, out);
    }
  }
  if (sAIArt->ValidArt(keeper, true)) sAIArt->DisposeArt(keeper);
  return result;
}

using FileSpecGetter = ASErr (*)(AIArtHandle, ai::FilePath&);

ASErr replaceImage(AIArtHandle art, const std::string* fieldText, const std::string& dataFilePath, double x,
                   double y, bool linked, FileSpecGetter currentFile, AIArtHandle* result) {
  AIArtHandle target = art;
  if (fieldText) {
    ai::FilePath now;
    const ASErr known = currentFile(art, now);
    if (!linked && known != kNoErr && !assumeFilePath(*fieldText)) return kLinkInfoMissingErr;
    const std::string file = imageFileBeside(*fieldText, known == kNoErr ? now.utf8() : "", dataFilePath);
    if (file.empty()) return -1;
    if (ASErr err = replaceImageByFile(art, file, linked, target)) return err;
  }
  if (result) *result = target;
  if (x != 0 || y != 0) return moveBy(target, x, y, kImageMoveOptions);
  return kNoErr;
}

}  // namespace

void ctrlDescriptorToCode_Lay(std::string& text) {
  if (text.size() <= 2) return;
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\n' || c == '\r') {
      const char pair = c == '\n' ? '\r' : '\n';
      if (i + 1 < text.size() && text[i + 1] == pair) ++i;
      out += '\r';
      continue;
    }
    if (c != '<') {
      out += c;
      continue;
    }
    if (i + 2 < text.size() && text[i + 1] == ';') {
      const size_t close = text.find('>', i + 2);
      if (close != std::string::npos) {
        i = close;
        continue;
      }
    }
    int code = -1;
    size_t len = 0;
    if (i + 3 < text.size() && text[i + 3] == '>') code = matchDescriptor(text, i, len = 4);
    if (code < 0 && i + 4 < text.size() && text[i + 4] == '>') code = matchDescriptor(text, i, len = 5);
    if (code < 0) {
      out += c;
      continue;
    }
    out += char(code);
    i += len - 1;
  }
  // A "<NUL>" ends the text there.
  const size_t nul = out.find('\0');
  if (nul != std::string::npos) out.resize(nul);
  text = std::move(out);
}

void ctrlCodeToDescriptor_Lay(std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size() && out.size() < kMaxDescriptorText; ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n' || c == '\r') {
      const char pair = c == '\n' ? '\r' : '\n';
      if (i + 1 < text.size() && text[i + 1] == pair) ++i;
      out += "<CR>";
    } else if (c < 32) {
      out += kCtrlCodeDescriptor[c];
    } else if (c == 127) {
      out += kCtrlCodeDescriptor[32];
    } else {
      out += char(c);
    }
  }
  text = std::move(out);
}

ASErr placeArt(AIArtHandle art, double x, double y) { return moveBy(art, x, y, kPlaceArtOptions); }

ASErr placeGraphObject(AIArtHandle art, double x, double y) {
  int16_t type = 0;
  if (ASErr err = sAIArt->GetArtType(art, &type)) return err;
  if (type == kGroupArt || type == kCompoundPathArt || type == kNoArtType) {
    AIArtHandle child = nullptr;
    if (ASErr err = sAIArt->GetArtFirstChild(art, &child)) return err;
    for (; child; sAIArt->GetArtSibling(child, &child))
      if (ASErr err = placeGraphObject(child, x, y)) return err;
    return kNoErr;
  }
  return moveBy(art, x, y, kGraphObjectOptions);
}

ASErr moveTextFrameArt(AIArtHandle art, double x, double y) {
  moveBy(art, x, y, kMoveTextOptions);
  return kNoErr;
}

ASErr replaceText(AIArtHandle textArt, const std::string& text, double x, double y, const LayOpt* fit) {
  if (!textArt) return kNoErr;
  if (!isLinkedNotStartTextFrameArt(textArt)) {
    ATE::ITextRange range;
    if (ASErr err = sAITextFrame->GetATETextRange(textArt, &range)) return err;
    ATE::IStory story = range.GetStory();
    story.SuspendReflow();
    std::string decoded = text;
    ctrlDescriptorToCode_Lay(decoded);
    ASErr err = range.Remove();
    if (!err) {
      ATE::ITextRange whole = story.GetTextRange();
      err = whole.InsertAfter(toUTF16Bounded(decoded));
    }
    story.ResumeReflow();
    if (err) return err;
    if (ASErr fitErr = fitAfterReplace(textArt, decoded, fit)) return fitErr;
  }
  if (x != 0 || y != 0) return moveTextFrameArt(textArt, x, y);
  return kNoErr;
}

ASErr getTextLoc(AIArtHandle textArt, AIRealPoint& point) {
  int16_t type = kPointTextType;
  if (ASErr err = sAITextFrame->GetType(textArt, &type)) return err;
  if (type == kPointTextType) return sAITextFrame->GetTextAnchor(textArt, &point);
  AIRealRect b;
  if (ASErr err = sAITextFrame->GetTextFramePathBounds(textArt, &b)) return err;
  point = {(b.left + b.right) / 2, (b.top + b.bottom) / 2};
  return kNoErr;
}

ASErr replaceTextToImage(AIArtHandle textArt, const std::string& fieldText, const std::string& dataFilePath,
                         double x, double y, bool linked, double scaleH, double scaleV) {
  if (fieldText.empty()) return kNoErr;
  const std::string file = imageFileFor(fieldText, dataFilePath);
  if (file.empty()) return -1;
  AIArtHandle image = placeFileAbove(file, textArt, linked);
  if (!image) return -1;  // a refused file places nothing: not a success
  ASErr err = placeMarkerImage(textArt, image, x, y, scaleH, scaleV);
  if (!err) err = sAIBlendStyle->CopyBlendStyle(textArt, image);
  if (!err) {
    AIBoolean masked = false;
    if (sAIMask->HasOpacityMask(textArt, &masked) == kNoErr && masked) err = sAIMask->CopyOpacityMask(textArt, image);
  }
  if (!err) err = copyTags(textArt, image);
  if (err) sAIArt->DisposeArt(image);
  return err;
}

ASErr replacePlacedArt(AIArtHandle placedArt, const std::string* fieldText, const std::string& dataFilePath,
                       double x, double y, AIArtHandle* result) {
  AIRealMatrix m;
  if (ASErr err = sAIPlaced->GetPlacedMatrix(placedArt, &m)) return err;
  return replaceImage(placedArt, fieldText, dataFilePath, x, y, true, sAIPlaced->GetPlacedFileSpecification,
                      result);
}

ASErr replaceRasterArt(AIArtHandle rasterArt, const std::string* fieldText, const std::string& dataFilePath,
                       double x, double y, AIArtHandle* result) {
  AIRealMatrix m;
  if (ASErr err = sAIRaster->GetRasterMatrix(rasterArt, &m)) return err;
  ASErr err = replaceImage(rasterArt, fieldText, dataFilePath, x, y, false, sAIRaster->GetRasterFileSpecification,
                           result);
  if (err == kLinkInfoMissingErr) {
    if (g && !g->imageWarningShown_f) {
      g->imageWarningShown_f = 1;
      sAIUser->MessageAlert(kRasterLocationWarning);
    }
    if (result) *result = rasterArt;
    err = (x != 0 || y != 0) ? moveBy(rasterArt, x, y, kImageMoveOptions) : kNoErr;
  }
  return err;
}

}  // namespace quox
