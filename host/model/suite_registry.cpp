// Names of the document half's suites and the call that wires their pointers.
#include <utility>

#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIPlaced.h"
#include "host/sdk/AITag.h"
#include "host/sdk/DocumentSuites.h"

namespace quox::host {
const AIArtSuite* artSuite();
const AIPathSuite* pathSuite();
const AIPathStyleSuite* pathStyleSuite();
const AIBlendStyleSuite* blendStyleSuite();
const AIMaskSuite* maskSuite();
const AITransformArtSuite* transformArtSuite();
const AIMatchingArtSuite* matchingArtSuite();
const AIMdMemorySuite* mdMemorySuite();
const AITagSuite* tagSuite();
const AIDocumentSuite* documentSuite();
const AIDocumentListSuite* documentListSuite();
const AILayerSuite* layerSuite();
const AIArtboardSuite* artboardSuite();
const AIDocumentViewSuite* documentViewSuite();
const AIUndoSuite* undoSuite();
const AICustomColorSuite* customColorSuite();
const AIPatternSuite* patternSuite();
const AIGradientSuite* gradientSuite();
const AISwatchListSuite* swatchListSuite();
const AIColorBookSuite* colorBookSuite();
const AIColorConversionSuite* colorConversionSuite();
const SPBlocksSuite* blocksSuite();
const AIPlacedSuite* placedSuite();
const AIRasterSuite* rasterSuite();
void registerTextSuites();
const void* findTextSuite(std::string_view name);
}  // namespace quox::host

using namespace quox::host;

namespace {
struct Entry {
  const char* name;
  const void* (*get)();
};

template <auto F>
const void* as() {
  return F();
}

const Entry kSuites[] = {
    {"AI Art Suite", as<artSuite>},
    {"AI Path Suite", as<pathSuite>},
    {"AI Path Style Suite", as<pathStyleSuite>},
    {"AI Blend Style Suite", as<blendStyleSuite>},
    {"AI Mask Suite", as<maskSuite>},
    {"AI Transform Art Suite", as<transformArtSuite>},
    {"AI Matching Art Suite", as<matchingArtSuite>},
    {"AI MdMemory Suite", as<mdMemorySuite>},
    {"AI Tag Suite", as<tagSuite>},
    {"AI Document Suite", as<documentSuite>},
    {"AI Document List Suite", as<documentListSuite>},
    {"AI Layer Suite", as<layerSuite>},
    {"AI Artboard Suite", as<artboardSuite>},
    {"AI Document View Suite", as<documentViewSuite>},
    {"AI Undo Suite", as<undoSuite>},
    {"AI Custom Color Suite", as<customColorSuite>},
    {"AI Pattern Suite", as<patternSuite>},
    {"AI Gradient Suite", as<gradientSuite>},
    {"AI Swatch List Suite", as<swatchListSuite>},
    {"AI Color Book Suite", as<colorBookSuite>},
    {"AI Color Conversion Suite", as<colorConversionSuite>},
    {"SP Blocks Suite", as<blocksSuite>},
    {"AI Placed Suite", as<placedSuite>},
    {"AI Raster Suite", as<rasterSuite>},
};
}  // namespace

void registerDocumentSuites() {
  sAIArt = artSuite();
  sAIPath = pathSuite();
  sAIPathStyle = pathStyleSuite();
  sAIBlendStyle = blendStyleSuite();
  sAIMask = maskSuite();
  sAITransformArt = transformArtSuite();
  sAIMatchingArt = matchingArtSuite();
  sAIMdMemory = mdMemorySuite();
  sAITag = tagSuite();
  sAIDocument = documentSuite();
  sAIDocumentList = documentListSuite();
  sAILayer = layerSuite();
  sAIArtboard = artboardSuite();
  sAIDocumentView = documentViewSuite();
  sAIUndo = undoSuite();
  sAICustomColor = customColorSuite();
  sAIPattern = patternSuite();
  sAIGradient = gradientSuite();
  sAISwatchList = swatchListSuite();
  sAIColorBook = colorBookSuite();
  sAIColorConversion = colorConversionSuite();
  sSPBlocks = blocksSuite();
  sAIPlaced = placedSuite();
  sAIRaster = rasterSuite();
  registerTextSuites();
}

const void* findDocumentSuite(std::string_view name) {
  for (const Entry& e : kSuites)
    if (name == e.name) return e.get();
  return findTextSuite(name);
}
