// Placed art (linked image files) and raster art (embedded images): placing files,
// replacing art by a file, matrices and bounds.
#pragma once

#include "host/sdk/AIArt.h"
#include "host/sdk/AIFilePath.h"

enum AIPlaceMode : int16_t {
  kVanillaPlace = 0,  // fill the (empty) placed art given as old art, or make a new one on top
  kForceReplace = 1,  // the file takes the old art's place, position and scale; the old art goes
};

struct AIPlaceRequestData {
  AIPlaceMode m_lPlaceMode = kVanillaPlace;
  AIArtHandle m_hOldArt = nullptr;
  AIArtHandle m_hNewArt = nullptr;  // out
  const ai::FilePath* m_pFilePath = nullptr;
  AIBoolean m_lParam = true;        // true: link the file; false: embed it as raster art
};

constexpr ASErr kNoFileInfoErr = MakeFourCC("NFIN");  // the art knows no file it came from

struct AIPlacedSuite {
  // Places a PNG or JPEG file; kCantOpenFileErr when it is missing, kBadDocumentFileErr when
  // it is not an image the host can read. Nothing changes on failure.
  ASErr (*ExecPlaceRequest)(AIPlaceRequestData& request);
  ASErr (*GetPlacedFileSpecification)(AIArtHandle placed, ai::FilePath& file);
  // Maps the image's own space (pixels at 72 per inch, y up, origin bottom-left) to the document.
  ASErr (*GetPlacedMatrix)(AIArtHandle placed, AIRealMatrix* matrix);
  ASErr (*SetPlacedMatrix)(AIArtHandle placed, const AIRealMatrix* matrix);
  // The image's own bounds: 0, 0 to its pixel size.
  ASErr (*GetPlacedBoundingBox)(AIArtHandle placed, AIRealRect* bbox);
  // 0: the bounding box runs y up (every image the host places).
  ASErr (*GetPlacedType)(AIArtHandle placed, int16_t* type);
  // Turns linked placed art into embedded raster art in its place.
  ASErr (*EmbedPlacedArt)(AIArtHandle placed, AIArtHandle* raster);
};

struct AIRasterSuite {
  ASErr (*GetRasterMatrix)(AIArtHandle raster, AIRealMatrix* matrix);
  ASErr (*SetRasterMatrix)(AIArtHandle raster, const AIRealMatrix* matrix);
  // Pixel bounds: 0, 0 to width, height.
  ASErr (*GetRasterBounds)(AIArtHandle raster, AIRealRect* bounds);
  // The file the image was embedded from; kNoFileInfoErr when unknown.
  ASErr (*GetRasterFileSpecification)(AIArtHandle raster, ai::FilePath& file);
};

extern const AIPlacedSuite* sAIPlaced;
extern const AIRasterSuite* sAIRaster;
