// Reed-Solomon error correction shared by QR, Micro QR, Data Matrix (GF(256))
// and by PDF417 and the composite components (GF(929)).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quox {

// GF(2^8) for one primitive polynomial: 0x11D for QR (ISO/IEC 18004 7.5.2),
// 0x12D for Data Matrix (ISO/IEC 16022 5.7.1).
class GF256 {
 public:
  explicit GF256(int primitivePoly);
  uint8_t mul(uint8_t a, uint8_t b) const {
    return (a == 0 || b == 0) ? 0 : exp_[log_[a] + log_[b]];
  }
  uint8_t exp(int power) const { return exp_[((power % 255) + 255) % 255]; }
  int log(uint8_t a) const { return log_[a]; }  // log(0) is meaningless and gives 0
  // The product of two non-zero elements from their logarithms (each 0 to 254).
  uint8_t mulLogs(int logA, int logB) const { return exp_[logA + logB]; }

 private:
  uint8_t exp_[512];
  int log_[256];
};

// The generator polynomial prod_{i=0}^{ecCount-1} (x - a^(firstRoot+i)), highest
// degree first, leading 1 included. QR uses firstRoot 0, Data Matrix 1.
std::vector<uint8_t> rsGenerator256(const GF256& gf, int ecCount, int firstRoot);

// Error-correction codewords of one block, in transmission order.
std::vector<uint8_t> rsEncode256(const GF256& gf, const std::vector<uint8_t>& data, int ecCount,
                                 int firstRoot);
// The same for `count` data codewords read every `stride` bytes from `data` (one block of
// an interleaved stream, read in place); the ecCount check codewords go to `ecc`.
void rsEncode256(const GF256& gf, const uint8_t* data, size_t count, size_t stride, int ecCount,
                 int firstRoot, uint8_t* ecc);

// The prime field GF(929) of PDF417 (ISO/IEC 15438 Annex A): generator
// prod_{i=1}^{k} (x - 3^i); the check words are the negated remainder.
std::vector<int> rsGenerator929(int ecCount);
std::vector<int> rsEncode929(const std::vector<int>& data, int ecCount);

}  // namespace quox
