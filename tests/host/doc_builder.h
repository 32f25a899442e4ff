// Builds a document that uses every kind of art, tag and colour, for file and render tests.
#pragma once

#include <string>

#include "host/sdk/AIArt.h"
#include "host/sdk/AIDocument.h"
#include "host/sdk/AIText.h"

namespace quox::test {

struct RichDocument {
  AIArtHandle blackBar = nullptr;   // filled black rectangle 20..40 x 700..760
  AIArtHandle spotBar = nullptr;    // spot colour rectangle 60..80 x 700..760
  AIArtHandle ocrText = nullptr;    // OCR-B point text "4901234567894" at (100, 600), 12 pt
  AIArtHandle japaneseText = nullptr;  // IPAGothic "日本語テキスト" at (100, 560), 14 pt
  AIArtHandle barcodeGroup = nullptr;
  AIArtHandle areaText = nullptr;
  AIArtHandle pathText = nullptr;
  AIArtHandle placed = nullptr;
  AIArtHandle raster = nullptr;
  AICustomColorHandle spot = nullptr;
};

// Builds it into the current document (600 x 800 points, CMYK).
RichDocument buildRichDocument(const std::string& dataDir);

std::string testDataDir();

}  // namespace quox::test
