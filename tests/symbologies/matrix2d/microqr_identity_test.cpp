// Micro QR symbols held to what they were: the module grid, module kinds, mask and version
// of every symbol of the other Micro QR tests' data and of a seeded random set, in every
// mode, level, version and mask setting, each set as one fingerprint of the output as it
// stood when the encoder was made faster; a deliberate change of what the data check
// accepts takes new fingerprints.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "symbologies/matrix2d/microqr_encode.h"
#include "tests/support/fingerprint.h"

namespace quox::microqr {
namespace {

using test::Fingerprint;
using test::SeededInputs;

void addSymbols(Fingerprint& f, const std::string& data) {
  const auto* msg = reinterpret_cast<const uint8_t*>(data.data());
  for (short exec : {qr::kExecMixed, qr::kExecNumeric, qr::kExecAlpha, qr::kExecByte, qr::kExecKanji,
                     qr::kExecMixedKanji})
    for (short level = 0; level <= 2; ++level)
      for (short version : {short(-2), short(0), short(1), short(2), short(3)})
        for (short mask : {short(-2), short(0), short(1), short(2), short(3)}) {
          MicroQROptions o;
          o.execMode = exec;
          o.errorLevel = level;
          o.version = version;
          o.maskPattern = mask;
          MicroQRCheckResult chk;
          const bool ok = checkMicroQRVersion_and_Data(msg, data.size(), o, chk);
          f.add(int64_t(ok));
          f.add(int64_t(chk.appliedVersion));
          f.add(int64_t(chk.capacity));
          f.add(int64_t(chk.used));
          if (!ok) continue;
          qr::QRSymbol sym;
          f.add(int64_t(formMicroQRSymbol(msg, data.size(), o, chk.appliedVersion, sym)));
          f.add(sym.grid.toString());
          for (qr::QRModuleKind k : sym.kinds) f.add(int64_t(k));
          f.add(int64_t(sym.mask));
          f.add(int64_t(sym.version));
        }
}

TEST(MicroQRIdentity, ListedDataKeepTheirSymbols) {
  const char* const listed[] = {"12345", "0123456789", "AC-42", "micro", "\x93\x5F\xE4\xAA",
                                "Micro QR 1234567890", "abcdefghijklm", "012345678901234567890", "12",
                                "123456", "A", "a", "1234567", "ABC", "12a", "ab", "\x81\x20",
                                "MICRO QR CODE 2026", "01234567890123456789012345678901234"};
  Fingerprint f;
  for (const char* d : listed) addSymbols(f, d);
  EXPECT_EQ(f.value(), 11855927766125393519ull);
}

TEST(MicroQRIdentity, SeededRandomDataKeepTheirSymbols) {
  static const char* const kSets[] = {"0123456789", "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ $%*+-./:",
                                      "0123456789abcdefghijklmnopqrstuvwxyzABC -", "\x88\x9F\x93\x5F\xE4\xAA"};
  SeededInputs in(18004);
  Fingerprint f;
  for (int i = 0; i < 120; ++i) {
    std::string d;
    for (int runs = 1 + in.below(3); runs > 0; --runs) d += in.text(kSets[in.below(4)], 1, 12);
    addSymbols(f, d);
  }
  EXPECT_EQ(f.value(), 16257146120698287366ull);
}

}  // namespace
}  // namespace quox::microqr
