// The data a barcode group was made with, read back from its tags as one text: the
// start code a serial array counts up from.
#pragma once

#include <string>

#include "host/sdk/AIArt.h"

namespace quox {

// The barcode's data by its symbology code; where the kind holds two texts (add-on,
// price code, composite part) they are joined by "&", with every "&" of the first
// doubled. userCheckDigit tells whether the data already carries a check digit the
// user typed. Kinds without tags give empty data and 0.
ASErr barcodeStartData(AIArtHandle barcodeGroup, int16_t symbologyCode, std::string& data, bool& userCheckDigit);

// Joins the two texts of a barcode as the merge splits them again.
std::string joinBarcodeTexts(const std::string& first, const std::string& second);

}  // namespace quox
