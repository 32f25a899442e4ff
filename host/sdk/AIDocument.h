// Document suites: documents and their list, layers, artboards, the document view,
// undo, colours and swatches, and the host's named memory blocks.
#pragma once

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIColor.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIUnicodeString.h"

enum AIDocumentColorModel : int16_t {
  kDocUnknownColor = -1,
  kDocGrayColor = 0,
  kDocRGBColor = 1,
  kDocCMYKColor = 2,
};

// Ruler-unit codes as the plug-in's unit tables index them (3 is points).
enum AIRulerUnits : int16_t {
  kInchesUnits = 1,
  kCentimetersUnits = 2,
  kPointsUnits = 3,
  kPicasUnits = 4,
  kMillimetersUnits = 5,
  kPixelsUnits = 6,
  kQUnits = 7,
};

constexpr ASErr kTooManyArtboardsErr = MakeFourCC("ABMX");  // the document holds the maximum
constexpr ASErr kCantOpenFileErr = MakeFourCC("FOPN");      // file missing or unreadable
constexpr ASErr kBadDocumentFileErr = MakeFourCC("FBAD");   // not a document the host can read
constexpr ASErr kCantWriteFileErr = MakeFourCC("FWRT");

// The host's own document file format.
inline constexpr const char* kNativeFormatName = "SVG document";
inline constexpr const char* kNativeFormatExtension = "svg";

struct AIDocumentSuite {
  ASErr (*GetDocument)(AIDocumentHandle* document);  // the current document
  ASErr (*GetDocumentFileSpecification)(ai::FilePath& file);
  // The format the document was opened from or last saved as; empty name when never saved.
  ASErr (*GetDocumentFileFormat)(ai::UnicodeString& formatName, ai::UnicodeString& extension);
  ASErr (*GetDocumentModified)(AIBoolean* modified);
  ASErr (*SetDocumentModified)(AIBoolean modified);
  ASErr (*GetDocumentColorModel)(int16_t* colorModel);
  ASErr (*GetDocumentRulerUnits)(int16_t* units);
  ASErr (*SetDocumentRulerUnits)(int16_t units);
  // Bleed offsets: left, top, right and bottom distances outside every artboard.
  ASErr (*GetDocumentBleeds)(AIRealRect* bleedOffsets);
  // The canvas: the largest area artboards may occupy.
  ASErr (*GetDocumentMaxArtboardBounds)(AIRealRect* bounds);
  ASErr (*RedrawDocument)();
  // Saves the current document to its own file; kCantWriteFileErr without one.
  ASErr (*SaveDocument)();
  // Writes the current document to another file (svg, pdf or png by the extension);
  // the document keeps its own file.
  ASErr (*WriteDocument)(const ai::FilePath& file, const char* formatName, AIBoolean askForParms);
  // As WriteDocument, into a folder the plug-in fills with files of its own naming. A
  // name taken at the moment the file is put in place is kept (kFileExistsErr) unless
  // `replace`; a replaced name is replaced where it is, a link by the file itself, so
  // that nothing outside the folder is written.
  ASErr (*WriteDocumentInFolder)(const ai::FilePath& file, AIBoolean replace);
  // Prints the current document: the host writes a PDF into its print folder.
  ASErr (*PrintDocument)(AIDocumentHandle document, int16_t dialogMode);
  // Whether new art is aligned to the pixel grid.
  ASErr (*GetAlignToPixelGrid)(AIBoolean* on);
  ASErr (*SetAlignToPixelGrid)(AIBoolean on);
};

struct AIDocumentListSuite {
  ASErr (*Count)(int32_t* count);
  ASErr (*GetNthDocument)(AIDocumentHandle* document, int32_t n);
  ASErr (*Activate)(AIDocumentHandle document, AIBoolean bringToFront);
  // A new empty document with one layer and one artboard of the given size.
  ASErr (*New)(const ai::UnicodeString& title, int16_t colorModel, AIReal width, AIReal height, AIDocumentHandle* document);
  ASErr (*Open)(const ai::FilePath& file, AIDocumentHandle* document);
  ASErr (*Close)(AIDocumentHandle document);
};

struct AILayerSuite {
  ASErr (*CountLayers)(int32_t* count);
  ASErr (*GetNthLayer)(int32_t n, AILayerHandle* layer);  // from the top
  ASErr (*GetCurrentLayer)(AILayerHandle* layer);
  ASErr (*SetCurrentLayer)(AILayerHandle layer);
  ASErr (*InsertLayer)(AILayerHandle reference, int16_t paintOrder, AILayerHandle* layer);
  ASErr (*DeleteLayer)(AILayerHandle layer);
  ASErr (*GetLayerTitle)(AILayerHandle layer, ai::UnicodeString& title);
  ASErr (*SetLayerTitle)(AILayerHandle layer, const ai::UnicodeString& title);
  ASErr (*GetLayerVisible)(AILayerHandle layer, AIBoolean* visible);
  ASErr (*SetLayerVisible)(AILayerHandle layer, AIBoolean visible);
  ASErr (*GetLayerEditable)(AILayerHandle layer, AIBoolean* editable);
  ASErr (*SetLayerEditable)(AILayerHandle layer, AIBoolean editable);
  ASErr (*GetFirstArtOfLayer)(AILayerHandle layer, AIArtHandle* layerGroup);
  ASErr (*GetLayerByTitle)(AILayerHandle* layer, const ai::UnicodeString& title);
};

struct AIArtboardProperties {
  AIRealRect rect;  // y up: top > bottom
  ai::UnicodeString name;
};

constexpr int32_t kMaxArtboardCount = 1000;

struct AIArtboardSuite {
  ASErr (*GetCount)(int32_t* count);
  ASErr (*GetArtboardProperties)(int32_t index, AIArtboardProperties* props);
  // Writes position and name of an existing artboard.
  ASErr (*Update)(int32_t index, const AIArtboardProperties* props);
  // Appends an artboard; kTooManyArtboardsErr past kMaxArtboardCount.
  ASErr (*AddNew)(const AIArtboardProperties* props, int32_t* index);
  ASErr (*Delete)(int32_t index);
  ASErr (*GetActive)(int32_t* index);
  ASErr (*SetActive)(int32_t index);
  ASErr (*GetMaxArtboardCount)(int32_t* count);
};

struct AIDocumentViewSuite {
  // The visible area of the view in document coordinates.
  ASErr (*GetDocumentViewBounds)(AIDocumentViewHandle view, AIRealRect* bounds);
  ASErr (*SetDocumentViewBounds)(AIDocumentViewHandle view, const AIRealRect* bounds);
  ASErr (*GetDocumentViewZoom)(AIDocumentViewHandle view, AIReal* zoom);
  ASErr (*SetDocumentViewZoom)(AIDocumentViewHandle view, AIReal zoom);
  // The paper rectangle of the page tiling.
  ASErr (*GetPageTiling)(AIRealRect* paperRect);
  ASErr (*CountDocumentViews)(int32_t* count);
  ASErr (*GetNthDocumentView)(int32_t n, AIDocumentViewHandle* view);
  // Whether the view draws guides (View > Guides).
  ASErr (*GetShowGuides)(AIDocumentViewHandle view, AIBoolean* show);
  ASErr (*SetShowGuides)(AIDocumentViewHandle view, AIBoolean show);
};

struct AIUndoSuite {
  // Names the current command for the Edit menu.
  ASErr (*SetUndoTextUS)(const ai::UnicodeString& undoText, const ai::UnicodeString& redoText);
  // Reverts the document to where the current command began; calling it again does nothing.
  ASErr (*UndoChanges)();
  // Reverts the last completed command (the Edit menu's undo).
  ASErr (*Undo)();
  ASErr (*Redo)();
};

// Custom colours: named spot (or global process) colours of a document.
enum class AICustomColorKind : int16_t { kCustomFourColor = 0, kCustomThreeColor = 1, kCustomLabColor = 2 };

struct AICustomColor {
  AICustomColorKind kind = AICustomColorKind::kCustomFourColor;
  AIReal v[4] = {};  // CMYK, RGB or L a b by kind
  bool spot = true;
};

struct AICustomColorSuite {
  ASErr (*NewCustomColor)(const AICustomColor* color, const ai::UnicodeString& name, AICustomColorHandle* handle);
  ASErr (*GetCustomColor)(AICustomColorHandle handle, AICustomColor* color);
  ASErr (*GetCustomColorName)(AICustomColorHandle handle, ai::UnicodeString& name);
  // kNameNotFoundErr when the document has no custom colour of that name.
  ASErr (*GetCustomColorByName)(const ai::UnicodeString& name, AICustomColorHandle* handle);
  ASErr (*CountCustomColors)(int32_t* count);
  ASErr (*GetNthCustomColor)(int32_t n, AICustomColorHandle* handle);
  // The process equivalent of a Lab custom colour, as RGB samples 0..1.
  ASErr (*ConvertLabToRGB)(AICustomColorHandle handle, AIReal rgb[3]);
};

struct AIPatternSuite {
  ASErr (*NewPattern)(const ai::UnicodeString& name, const AIColor* representative, AIPatternHandle* pattern);
  ASErr (*GetPatternByName)(const ai::UnicodeString& name, AIPatternHandle* pattern);
  ASErr (*GetPatternName)(AIPatternHandle pattern, ai::UnicodeString& name);
};

struct AIGradientStop {
  AIReal rampPoint = 0;  // 0..100
  AIColor color;
};

struct AIGradientSuite {
  ASErr (*NewGradient)(const ai::UnicodeString& name, const AIGradientStop* stops, int16_t count, AIGradientHandle* gradient);
  ASErr (*GetGradientByName)(const ai::UnicodeString& name, AIGradientHandle* gradient);
  ASErr (*GetGradientName)(AIGradientHandle gradient, ai::UnicodeString& name);
};

struct AISwatchListSuite {
  ASErr (*CountSwatches)(int32_t* count);
  ASErr (*GetNthSwatch)(int32_t n, AISwatchRef* swatch);
  // Appends a swatch at the end of the document's list.
  ASErr (*InsertNthSwatch)(const AIColor* color, const ai::UnicodeString& name, int32_t n, AISwatchRef* swatch);
  ASErr (*GetSwatchName)(AISwatchRef swatch, ai::UnicodeString& name);
  ASErr (*GetSwatchColor)(AISwatchRef swatch, AIColor* color);
  ASErr (*GetSwatchByName)(const ai::UnicodeString& name, AISwatchRef* swatch);
};

// Colour books: the host's standard libraries of named spot colours.
struct AIColorBookSuite {
  // Finds a colour by name in any book; kNameNotFoundErr when none holds it.
  ASErr (*FindColorByName)(const ai::UnicodeString& name, AICustomColor* color);
};

enum class AIColorSpace : int16_t { kAIGrayColorSpace = 0, kAIRGBColorSpace = 1, kAICMYKColorSpace = 2 };

struct AIColorConversionSuite {
  // Samples as in the colour spaces: grey 0 black .. 1 white; RGB and CMYK fractions.
  ASErr (*ConvertSampleColor)(AIColorSpace srcSpace, const float* srcColor, AIColorSpace dstSpace, float* dstColor);
};

// Named memory blocks: every block is counted under its name until it is freed.
struct SPBlocksSuite {
  // The block's bytes are 0.
  ASErr (*AllocateBlock)(size_t size, const char* debugName, void** block);
  ASErr (*FreeBlock)(void* block);
  ASErr (*ReallocateBlock)(void* block, size_t newSize, const char* debugName, void** newBlock);
  ASErr (*GetBlockSize)(void* block, size_t* size);
  // The block's bytes are left as they come, for a caller that writes every byte it reads
  // again: clearing a block costs as much as filling it.
  ASErr (*AllocateBlockUncleared)(size_t size, const char* debugName, void** block);
};

extern const AIDocumentSuite* sAIDocument;
extern const AIDocumentListSuite* sAIDocumentList;
extern const AILayerSuite* sAILayer;
extern const AIArtboardSuite* sAIArtboard;
extern const AIDocumentViewSuite* sAIDocumentView;
extern const AIUndoSuite* sAIUndo;
extern const AICustomColorSuite* sAICustomColor;
extern const AIPatternSuite* sAIPattern;
extern const AIGradientSuite* sAIGradient;
extern const AISwatchListSuite* sAISwatchList;
extern const AIColorBookSuite* sAIColorBook;
extern const AIColorConversionSuite* sAIColorConversion;
extern const SPBlocksSuite* sSPBlocks;
