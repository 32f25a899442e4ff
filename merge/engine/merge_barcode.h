// Barcodes in merged layouts: a template barcode regenerated with a record's field
// text as its data, through the kind's operations in the symbology table.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "host/sdk/AIArt.h"

namespace quox {

// The template lacks the tags of its kind (it was assigned as another kind).
constexpr ASErr kBarcodeKindChangedErr = MakeFourCC("dBtG");
constexpr ASErr kGroupPartErr = MakeFourCC("!GsL");

// The kind's record as a named host block ("Params_JAN13", ...) read from the art's
// tags; *block stays null for codes without a kind (result 0). The caller frees it
// with sSPBlocks->FreeBlock.
ASErr getBarcodeParamsFromTag_Lay(AIArtHandle art, int16_t code, void** block, bool dataOnly);
// How field text enters each kind's record, into the kind table.
ASErr registerMergeEntries();
// Whether the engine knows how field text enters the kind's record.
bool isMergeableBarcodeKind(int16_t code);

// The data a barcode group was made with, read from its tags as field text (two
// texts joined by "&" as enterMergeData takes them); empty for kinds the merge does
// not know. *userCheckDigit (when given): the data carries a check digit the user typed.
ASErr getBarcodeDataFromTag(AIArtHandle art, std::string& data, bool* userCheckDigit = nullptr);

// Puts field text into a record of the kind as its data (linear kinds take at most
// 255 bytes); false for kinds the engine cannot fill.
bool enterMergeData(int16_t code, void* record, const std::string& text);

// A new barcode of the template's kind and look with fieldText as data, at the
// location object's place and angle moved by x right and y down. 0 made (the new
// group is g->liveBCArt), -1 no field text or data the kind cannot encode,
// 'dBtG' when the template lacks its kind's tags, else the error. On -1, `why` (when
// given) gets the rule the kind's data check found broken, as far as it said one.
ASErr replaceBarcode(AIArtHandle templ, AIArtHandle location, const std::string* fieldText, double x, double y,
                     int16_t code, std::string* why = nullptr);

// For the length of a run: the records replaceBarcode read from template barcodes'
// tags, kept by template and kind, so that each record's barcode starts from a copy
// instead of reading some forty tags again. A run writes no tag a record is read
// from. Runs nest: the innermost one in force serves replaceBarcode.
class TemplateBarcodeReads {
 public:
  TemplateBarcodeReads();
  ~TemplateBarcodeReads();
  TemplateBarcodeReads(const TemplateBarcodeReads&) = delete;
  TemplateBarcodeReads& operator=(const TemplateBarcodeReads&) = delete;

  // The record read from art for code, or null when none is kept.
  const std::vector<unsigned char>* find(AIArtHandle art, int16_t code) const;
  void keep(AIArtHandle art, int16_t code, const void* record, size_t size);
  // The sides of the frame a record makes, when kept for its bytes.
  const std::pair<double, double>* findFrame(int16_t code, const void* record, size_t size) const;
  void keepFrame(int16_t code, const void* record, size_t size, std::pair<double, double> sides);
  // The reads of the run in force, or null outside any run.
  static TemplateBarcodeReads* current();

 private:
  struct Kept {
    AIArtHandle art;
    int16_t code;
    std::vector<unsigned char> record;
  };
  std::vector<Kept> kept_;
  struct Frame {
    int16_t code;
    std::vector<unsigned char> record;
    std::pair<double, double> sides;
  };
  std::vector<Frame> frames_;
  TemplateBarcodeReads* outer_;
};

// Splits at the first single "&": a doubled "&&" after the first byte is one "&".
void splitAtAmpersand(const std::string& text, std::string& data, std::string& rest);

}  // namespace quox
