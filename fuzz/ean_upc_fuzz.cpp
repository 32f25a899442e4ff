// Feeds arbitrary data and add-on bytes to every EAN/UPC-family data check and make-up.
#include <cstddef>
#include <cstdint>
#include <string>

#include "symbologies/ean_upc/book.h"
#include "symbologies/ean_upc/magazine.h"

using namespace quox::ean_upc;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  // The first byte splits the input into the data and the add-on (or the two book texts).
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(bytes + 1), size - 1);
  const size_t split = bytes[0] <= input.size() ? bytes[0] : input.size();
  const std::string data = input.substr(0, split), addon = input.substr(split);

  for (EanUpcKind kind : {EanUpcKind::JAN13, EanUpcKind::JAN8, EanUpcKind::UPCA, EanUpcKind::UPCE}) {
    const auto& info = kindInfo(kind);
    EanUpcData rec{data, addon, kAddonInvalid};
    CheckedCode out;
    if (makeupEanUpcCode(info, rec, out)) {
      if (out.composedCodeStr.size() > kPStrMax || rec.data.size() > kPStrMax) __builtin_trap();
      moduleWidths(barsEanUpc(info, out.composedCodeStr, 2.31));
    }
    includesCheckDigit(info, data);
  }
  EanUpcData magz{data, addon, kAddonInvalid};
  CheckedCode out;
  if (makeupMAGZCode(magz, out)) moduleWidths(barsEanUpc(kindInfo(EanUpcKind::JAN13), out.composedCodeStr, 2.31));

  for (short type : {short(0), short(1)}) {
    BookCodeTexts texts;
    makeupBOOKCode(BookCodeFields{type, data.substr(0, 63), addon.substr(0, 63), "978", "192"}, texts);
  }
  char price[256], withTax[256];
  const std::string cp = input.substr(0, 255);
  getDPrice(cp.c_str(), price, bytes[0], short(bytes[0] % 4), withTax, bytes[0] & 1);
  quox::PartCode_MAGZ parts;
  setupPartCodeItems(data.c_str(), addon.c_str(), cp.c_str(), parts);
  return 0;
}
