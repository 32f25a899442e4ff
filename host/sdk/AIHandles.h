// Opaque handles of the host's document objects, as the plug-in holds them.
#pragma once

#include "host/sdk/AITypes.h"

struct ArtObject;  // one art object of a document (group, path, text frame, ...)

namespace quox::host {
class Document;
struct Layer;
struct CustomColorRecord;
struct PatternRecord;
struct GradientRecord;
struct SwatchRecord;
struct FontRecord;
struct DocumentViewRecord;

}  // namespace quox::host

using AIArtHandle = ArtObject*;
using AIDocumentHandle = quox::host::Document*;
using AILayerHandle = quox::host::Layer*;
using AICustomColorHandle = quox::host::CustomColorRecord*;
using AIPatternHandle = quox::host::PatternRecord*;
using AIGradientHandle = quox::host::GradientRecord*;
using AISwatchRef = quox::host::SwatchRecord*;
using AIFontKey = const quox::host::FontRecord*;
using AIDocumentViewHandle = quox::host::DocumentViewRecord*;

// Lists of art handed out by the host (selection, matching art). The caller frees
// them with sAIMdMemory->MdMemoryDisposeHandle, like any other host block.
using AIArtHandle_ptr = AIArtHandle*;
using AIArtHandle_ptr_ptr = AIArtHandle**;

// A host-owned memory handle (art lists and other blocks handed to the plug-in);
// freed with sAIMdMemory->MdMemoryDisposeHandle.
using AIMdMemoryHandle = void*;
