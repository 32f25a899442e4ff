// Art suites: the art tree, paths, path styles, transparency, transforms and matching art.
#pragma once

#include "host/sdk/AIColor.h"
#include "host/sdk/AIUnicodeString.h"

// Art types as the host reports them.
enum AIArtType : int16_t {
  kAnyArt = -1,
  kUnknownArt = 0,
  kGroupArt = 1,
  kPathArt = 2,
  kCompoundPathArt = 3,
  kPlacedArt = 7,
  kRasterArt = 9,
  kPluginArt = 10,
  kTextFrameArt = 12,
};

// User attributes of an art object. A group counts as selected when anything in it
// is selected; kArtFullySelected tells when everything in it is.
enum AIArtUserAttr : int32_t {
  kArtSelected = 0x1,
  kArtLocked = 0x2,
  kArtHidden = 0x4,
  kArtFullySelected = 0x8,
};

// Where new or moved art goes, relative to the prep art.
enum AIPaintOrder : int16_t {
  kPlaceDefault = 0,         // on top of the current layer
  kPlaceAbove = 1,           // directly above prep
  kPlaceBelow = 2,           // directly below prep
  kPlaceInsideOnTop = 3,     // inside the group prep, on top
  kPlaceInsideOnBottom = 4,  // inside the group prep, at the bottom
  kPlaceAboveAll = 5,        // on top of the current layer's group
  kPlaceBelowAll = 6,        // at the bottom of the current layer's group
};

// Bounds options.
enum AIBoundsFlags : int32_t {
  kGeometricBounds = 0,
  kVisibleBounds = 64,  // including stroke widths and text ink
};

// Transform options: which parts of the art a matrix acts on.
enum AITransformOptions : int32_t {
  kTransformObjects = 1,
  kTransformFillGradients = 2,
  kTransformFillPatterns = 4,
  kTransformStrokePatterns = 8,
  kScaleLines = 16,
  kTransformLinkedMask = 32,
  kTransformChildren = 64,
  kTransformSelectionOnly = 128,
  kTransformNoForce = 1024,
};

enum class AIBlendingMode : int16_t { kAINormalBlendingMode = 0, kAIMultiplyBlendingMode = 1, kAIScreenBlendingMode = 2 };

struct AIPathSegment {
  AIRealPoint p;
  AIRealPoint in;
  AIRealPoint out;
  AIBoolean corner = true;
  friend bool operator==(const AIPathSegment&, const AIPathSegment&) = default;
};

// Host status codes of these suites.
constexpr ASErr kBadArtErr = MakeFourCC("ART?");          // not a valid art handle
constexpr ASErr kWrongArtTypeErr = MakeFourCC("TYP?");    // the call does not apply to this art
constexpr ASErr kLockedArtErr = MakeFourCC("ELIO");       // locked art or layer cannot be edited
constexpr ASErr kNoDocumentErr = MakeFourCC("DOC?");      // no document is open
constexpr ASErr kNameNotFoundErr = MakeFourCC("NAM?");    // no object of that name
constexpr ASErr kIndexOutOfRangeErr = MakeFourCC("IDX?");

struct AIArtSuite {
  ASErr (*NewArt)(int16_t type, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt);
  ASErr (*DisposeArt)(AIArtHandle art);
  ASErr (*ReorderArt)(AIArtHandle art, int16_t paintOrder, AIArtHandle prep);
  ASErr (*DuplicateArt)(AIArtHandle art, int16_t paintOrder, AIArtHandle prep, AIArtHandle* newArt);
  ASErr (*GetArtType)(AIArtHandle art, int16_t* type);
  ASErr (*GetArtParent)(AIArtHandle art, AIArtHandle* parent);
  // Children from the top of the stacking order down: first child, then siblings below.
  ASErr (*GetArtFirstChild)(AIArtHandle art, AIArtHandle* child);
  ASErr (*GetArtLastChild)(AIArtHandle art, AIArtHandle* child);
  ASErr (*GetArtSibling)(AIArtHandle art, AIArtHandle* sibling);       // next below, or null
  ASErr (*GetArtPriorSibling)(AIArtHandle art, AIArtHandle* sibling);  // next above, or null
  ASErr (*ArtHasChildren)(AIArtHandle art, AIBoolean* has);
  ASErr (*GetArtUserAttr)(AIArtHandle art, int32_t whichAttr, int32_t* attr);
  ASErr (*SetArtUserAttr)(AIArtHandle art, int32_t whichAttr, int32_t attr);
  ASErr (*GetArtBounds)(AIArtHandle art, AIRealRect* bounds);
  // Bounds of the art as transformed by the matrix (none: identity), with AIBoundsFlags.
  ASErr (*GetArtTransformBounds)(AIArtHandle art, const AIRealMatrix* transform, int32_t flags, AIRealRect* bounds);
  ASErr (*GetArtName)(AIArtHandle art, ai::UnicodeString& name, AIBoolean* isDefaultName);
  ASErr (*SetArtName)(AIArtHandle art, const ai::UnicodeString& name);
  // False for deleted art and handles of closed documents.
  AIBoolean (*ValidArt)(AIArtHandle art, AIBoolean searchAllLayers);
  ASErr (*GetLayerOfArt)(AIArtHandle art, AILayerHandle* layer);
  ASErr (*IsArtLayerGroup)(AIArtHandle art, AIBoolean* isLayerGroup);
  ASErr (*GetInsertionPoint)(AIArtHandle* art, int16_t* paintOrder);
};

struct AIPathSuite {
  ASErr (*GetPathSegmentCount)(AIArtHandle path, int16_t* count);
  ASErr (*SetPathSegmentCount)(AIArtHandle path, int16_t count);
  ASErr (*GetPathSegments)(AIArtHandle path, int16_t segNumber, int16_t count, AIPathSegment segments[]);
  ASErr (*SetPathSegments)(AIArtHandle path, int16_t segNumber, int16_t count, const AIPathSegment segments[]);
  ASErr (*GetPathClosed)(AIArtHandle path, AIBoolean* closed);
  ASErr (*SetPathClosed)(AIArtHandle path, AIBoolean closed);
  ASErr (*GetPathGuide)(AIArtHandle path, AIBoolean* isGuide);
  ASErr (*SetPathGuide)(AIArtHandle path, AIBoolean isGuide);
  // Whether the path shows its centre point (the Attributes panel setting).
  ASErr (*GetCenterPointVisible)(AIArtHandle path, AIBoolean* visible);
  ASErr (*SetCenterPointVisible)(AIArtHandle path, AIBoolean visible);
};

struct AIPathStyleSuite {
  // hasAdvancedFill may be null; the host has no advanced fills and answers false.
  ASErr (*GetPathStyle)(AIArtHandle art, AIPathStyle* style, AIBoolean* hasAdvancedFill);
  ASErr (*SetPathStyle)(AIArtHandle art, const AIPathStyle* style);
  // The style new art gets; the document's current style.
  ASErr (*GetCurrentPathStyle)(AIPathStyle* style, AIPathStyleMap* map, void** advStrokeParams, AIBoolean* hasAdvancedFill);
  ASErr (*SetCurrentPathStyle)(const AIPathStyle* style);
};

struct AIBlendStyleSuite {
  AIReal (*GetOpacity)(AIArtHandle art);
  ASErr (*SetOpacity)(AIArtHandle art, AIReal opacity);
  AIBlendingMode (*GetBlendingMode)(AIArtHandle art);
  ASErr (*SetBlendingMode)(AIArtHandle art, AIBlendingMode mode);
  // Copies opacity and blending mode from one art to another.
  ASErr (*CopyBlendStyle)(AIArtHandle source, AIArtHandle target);
};

struct AIMaskSuite {
  ASErr (*HasOpacityMask)(AIArtHandle art, AIBoolean* has);
  // Copies the opacity mask of source (none: removes the target's mask).
  ASErr (*CopyOpacityMask)(AIArtHandle source, AIArtHandle target);
  ASErr (*SetOpacityMask)(AIArtHandle art, AIArtHandle maskArtToCopy);
  ASErr (*GetOpacityMaskArt)(AIArtHandle art, AIArtHandle* mask);
};

struct AITransformArtSuite {
  ASErr (*TransformArt)(AIArtHandle art, const AIRealMatrix* matrix, AIReal lineScale, int32_t flags);
};

// One matching rule: art of a type (kAnyArt for all) whose attributes in whichAttr equal attr.
struct AIMatchingArtSpec {
  int16_t type = kAnyArt;
  int32_t whichAttr = 0;
  int32_t attr = 0;
};

struct AIMatchingArtSuite {
  // Lists in document order: layers from the top, each art before its children.
  // The list is a host block; the caller frees it with sAIMdMemory->MdMemoryDisposeHandle.
  ASErr (*GetSelectedArt)(AIArtHandle*** store, int32_t* count);
  ASErr (*GetMatchingArt)(const AIMatchingArtSpec* specs, int16_t numSpecs, AIArtHandle*** store, int32_t* count);
  ASErr (*IsSomeArtSelected)(AIBoolean* selected);
  ASErr (*DeselectAll)();
};

struct AIMdMemorySuite {
  ASErr (*MdMemoryNewHandle)(size_t size, AIMdMemoryHandle* handle);
  ASErr (*MdMemoryDisposeHandle)(AIMdMemoryHandle handle);
  ASErr (*MdMemoryGetSize)(AIMdMemoryHandle handle, size_t* size);
  ASErr (*MdMemoryResize)(AIMdMemoryHandle handle, size_t newSize);
  ASErr (*MdMemoryLock)(AIMdMemoryHandle handle, void** memory);
  ASErr (*MdMemoryUnLock)(AIMdMemoryHandle handle);
};

extern const AIArtSuite* sAIArt;
extern const AIPathSuite* sAIPath;
extern const AIPathStyleSuite* sAIPathStyle;
extern const AIBlendStyleSuite* sAIBlendStyle;
extern const AIMaskSuite* sAIMask;
extern const AITransformArtSuite* sAITransformArt;
extern const AIMatchingArtSuite* sAIMatchingArt;
extern const AIMdMemorySuite* sAIMdMemory;
