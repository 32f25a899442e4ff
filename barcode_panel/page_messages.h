// The barcode pages' alerts, questions and notices, one table with a stable id for each,
// by which the pages raise them and tests recognise them. The texts are the system's own.
#pragma once

#include <cstdint>

namespace quox::page {

enum class PageMessage : uint16_t {
  SameColorQuestion,
  ColorTips,
  OverprintTips,
  ReverseQuestion,
  ScaleOutOfRange,
  Isbn10Question,
  FeeProxyOnQuestion,
  FeeProxyOffQuestion,
  DataBarTooLong,
  GS1DataMatrixOnQuestion,
  GS1DataMatrixOffQuestion,
  PixelGridNotice,
  CompactPDF417Question,
  QRModel1Question,
  GS1QROnQuestion,
  GS1QROffQuestion,
  QRFormatDataLost,
  QRMobileFormatUTF8,
  QRLogoGuideWarning,
  Count,  // not a message: the number of them
};

// The text of a message; "" for an id outside the table.
const char* message(PageMessage id);

}  // namespace quox::page
