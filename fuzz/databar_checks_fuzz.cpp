// Fuzzes the DataBar and composite data checks and rows with arbitrary typed data (bounded to 300 bytes).
#include <cstddef>
#include <cstdint>
#include <string>

#include "symbologies/databar/composite_symbol.h"
#include "symbologies/databar/databar14.h"
#include "symbologies/databar/databar_expanded.h"
#include "symbologies/databar/databar_expanded_encode.h"
#include "symbologies/databar/databar_limited.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
  using namespace quox;
  if (size < 2 || size > 300) return 0;
  const int16_t version = static_cast<int16_t>(bytes[0] % 16 - 1);
  const int16_t perRow = static_cast<int16_t>(bytes[1] % 24);
  const std::string typed(reinterpret_cast<const char*>(bytes + 2), size - 2);
  std::vector<RSSWidthRow> rows;

  std::string d14 = typed;
  RSSCheckOutput out;
  if (checkRSS14Data(d14, out)) buildRSS14Rows(out.composedCodeStr, version, rows);
  std::string dLim = typed;
  if (checkRSSLimData(dLim, out)) buildRSSLimRows(out.composedCodeStr, version, rows);

  std::string dExp = typed;
  uint8_t flag = bytes[1] & 1;
  RSSExpCheckOutput exp;
  if (checkRSSExpData(dExp, flag, rssExpIsStacked(version), rssExpHasComposite(version), "-", exp))
    buildRSSExpRows(exp.bitStr, exp.allSymbolCharsNum, version, perRow, rows);

  static const CCAPowerTable powers = [] {
    CCAPowerTable t{};
    initCCA(t);
    return t;
  }();
  std::string cc = typed;
  CCCheckOutput ccOut;
  const int linearType = bytes[0] % 12;  // 4 to 10 are the composite types; others must be refused
  if (checkCCAData(cc, "-", linearType, (bytes[1] & 2) != 0, ccOut)) formCCARows(ccOut, powers, 1, rows);
  return 0;
}
