// The placed and raster suites.
#include <cmath>

#include "host/io/images.h"
#include "host/model/geometry.h"
#include "host/model/suite_support.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIPlaced.h"

using namespace quox::host;

namespace {

// Places image files as linked or embedded art and reads or sets the position of such art.
// ExecPlaceRequest does the main work: it reads the file, finds its pixel size, and fills an empty
// old object or makes a new one, and EmbedPlacedArt is a request of the same kind with linking
// off. The other entries first use requireImage to check that the art is valid, of the right type
// and has image data. Matrices are stored for the unit square but exchanged in pixels, so each
// passes through pixelMatrix or unitMatrix on its way.
ASErr requireImage(AIArtHandle art, int16_t type) {
  if (ASErr e = checkArt(art)) return e;
  return art->type == type && art->image ? kNoErr : kWrongArtTypeErr;
}

// The image matrix maps the unit square; the suites speak in pixels.
AIRealMatrix pixelMatrix(const ImageData& im) {
  // Sizes below 1 count as 1, so an image without a known size does not divide by zero.
  double w = std::max(1, im.pixelWidth), h = std::max(1, im.pixelHeight);
  // The scaling is applied first: for an image 200 pixels wide drawn 400 units wide, 1/200 times
  // 400 gives 2 units a pixel.
  return concat(scaling(1 / w, 1 / h), im.matrix);
}

AIRealMatrix unitMatrix(const AIRealMatrix& pixel, int pw, int ph) {
  // This undoes pixelMatrix and must clamp the size in the same way, or a matrix read and set
  // again would change.
  return concat(scaling(std::max(1, pw), std::max(1, ph)), pixel);
}

ASErr ExecPlaceRequest(AIPlaceRequestData& req) {
  // Cleared first and set only at the very end, so a failed request leaves it null.
  req.m_hNewArt = nullptr;
  if (!req.m_pFilePath) return kBadParameterErr;
  AIArtHandle old = req.m_hOldArt;
  if (old) {
    if (ASErr e = checkArt(old)) return e;
    if (old->type != kPlacedArt && old->type != kRasterArt) return kWrongArtTypeErr;
  }
  ASErr err;
  // A replacement happens in the old art's own document, which need not be the current one.
  Document* d = old ? old->doc : requireDocument(err);
  if (!d) return kNoDocumentErr;
  std::vector<unsigned char> bytes;
  if (!readFileBytes(req.m_pFilePath->utf8(), bytes)) return kCantOpenFileErr;
  int pw = 0, ph = 0;
  // The file is read and measured before the document is touched, so a bad file changes nothing.
  if (!imagePixelSize(bytes, &pw, &ph) || imageTooLarge(pw, ph)) return kBadDocumentFileErr;
  bool link = req.m_lParam;
  int16_t type = link ? kPlacedArt : kRasterArt;
  // The new image keeps the old one's scale per pixel, not its outer size. If a 100-pixel-wide
  // image was drawn 200 wide, a 300-pixel one in its place is drawn 600 wide.
  AIRealMatrix pixel = old && old->image ? pixelMatrix(*old->image) : AIRealMatrix{};
  // Art of the wanted type with neither a path nor bytes is an empty frame: it is filled in place
  // and keeps its handle.
  bool oldEmpty = old && old->type == type && old->image->filePath.empty() && old->image->embedded.empty();
  ArtObject* target = nullptr;
  if (oldEmpty) {
    target = old;
  } else if (ASErr e = d->newArt(type, old ? kPlaceAbove : kPlaceAboveAll, old, &target)) {
    return e;
  }
  ImageData im;
  im.filePath = req.m_pFilePath->utf8();
  im.linked = link;
  // A link keeps only the path, while embedded art carries the file's bytes. They are moved
  // because nothing reads them afterwards.
  if (!link) im.embedded = std::move(bytes);
  im.pixelWidth = pw;
  im.pixelHeight = ph;
  im.matrix = unitMatrix(pixel, pw, ph);
  // The change below assigns through this pointer, so the data must exist first.
  if (!target->image) target->image = std::make_unique<ImageData>();
  d->change(*target->image, im);
  // The new art already stands above the old. Only kForceReplace removes the old one; any other
  // mode leaves both.
  if (old && target != old && req.m_lPlaceMode == kForceReplace) {
    if (ASErr e = d->dispose(old)) return e;
  }
  req.m_hNewArt = target;
  return kNoErr;
}

ASErr GetPlacedFileSpecification(AIArtHandle art, ai::FilePath& file) {
  if (ASErr e = requireImage(art, kPlacedArt)) return e;
  file = ai::FilePath(art->image->filePath);
  return kNoErr;
}

ASErr GetPlacedMatrix(AIArtHandle art, AIRealMatrix* m) {
  if (ASErr e = requireImage(art, kPlacedArt)) return e;
  *m = pixelMatrix(*art->image);
  return kNoErr;
}

ASErr setMatrix(AIArtHandle art, const AIRealMatrix* m) {
  // A determinant near 0, as from scaling y by 0, would flatten the image to a line or a point.
  if (!m || std::fabs(determinant(*m)) < 1e-12) return kBadParameterErr;
  // A full copy with one field altered keeps the path, bytes and size as they were when change
  // assigns it back.
  ImageData im = *art->image;
  im.matrix = unitMatrix(*m, im.pixelWidth, im.pixelHeight);
  art->doc->change(*art->image, im);
  return kNoErr;
}

ASErr SetPlacedMatrix(AIArtHandle art, const AIRealMatrix* m) {
  if (ASErr e = requireImage(art, kPlacedArt)) return e;
  return setMatrix(art, m);
}

// The box is in pixels, before the matrix is applied: a 200 by 100 image gives left 0, top 100,
// right 200, bottom 0.
ASErr GetPlacedBoundingBox(AIArtHandle art, AIRealRect* r) {
  if (ASErr e = requireImage(art, kPlacedArt)) return e;
  *r = {0, double(art->image->pixelHeight), double(art->image->pixelWidth), 0};
  return kNoErr;
}

ASErr GetPlacedType(AIArtHandle art, int16_t* type) {
  if (ASErr e = requireImage(art, kPlacedArt)) return e;
  *type = 0;
  return kNoErr;
}

ASErr EmbedPlacedArt(AIArtHandle art, AIArtHandle* raster) {
  if (ASErr e = requireImage(art, kPlacedArt)) return e;
  ai::FilePath file(art->image->filePath);
  AIPlaceRequestData req;
  req.m_lPlaceMode = kForceReplace;
  req.m_hOldArt = art;
  req.m_pFilePath = &file;
  // With linking off the result is raster art, so placed art never counts as an empty frame to
  // fill, and a new object replaces it. After success the old handle is disposed of and the caller
  // must go on with *raster, which is null on failure.
  req.m_lParam = false;
  ASErr err = ExecPlaceRequest(req);
  if (raster) *raster = req.m_hNewArt;
  return err;
}

const AIPlacedSuite kPlacedSuite = {ExecPlaceRequest, GetPlacedFileSpecification, GetPlacedMatrix, SetPlacedMatrix,
                                    GetPlacedBoundingBox, GetPlacedType, EmbedPlacedArt};

ASErr GetRasterMatrix(AIArtHandle art, AIRealMatrix* m) {
  if (ASErr e = requireImage(art, kRasterArt)) return e;
  *m = pixelMatrix(*art->image);
  return kNoErr;
}

ASErr SetRasterMatrix(AIArtHandle art, const AIRealMatrix* m) {
  if (ASErr e = requireImage(art, kRasterArt)) return e;
  return setMatrix(art, m);
}

ASErr GetRasterBounds(AIArtHandle art, AIRealRect* r) {
  if (ASErr e = requireImage(art, kRasterArt)) return e;
  *r = {0, double(art->image->pixelHeight), double(art->image->pixelWidth), 0};
  return kNoErr;
}

ASErr GetRasterFileSpecification(AIArtHandle art, ai::FilePath& file) {
  if (ASErr e = requireImage(art, kRasterArt)) return e;
  // Raster art may hold only bytes, so a missing path is an error of its own here.
  if (art->image->filePath.empty()) return kNoFileInfoErr;
  file = ai::FilePath(art->image->filePath);
  return kNoErr;
}

const AIRasterSuite kRasterSuite = {GetRasterMatrix, SetRasterMatrix, GetRasterBounds, GetRasterFileSpecification};

}  // namespace

const AIPlacedSuite* sAIPlaced = nullptr;
const AIRasterSuite* sAIRaster = nullptr;

namespace quox::host {
const AIPlacedSuite* placedSuite() { return &kPlacedSuite; }
const AIRasterSuite* rasterSuite() { return &kRasterSuite; }
}  // namespace quox::host
