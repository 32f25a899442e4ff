// A test-side reader of composite components (no library reader knows them): rows to codewords, codewords to bits, bits to GS1 text.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "symbologies/databar/composite_symbol.h"
#include "symbologies/common/pdf417_patterns.h"

namespace quox::test {

struct BitReader {
  const std::string& b;
  size_t p = 0;
  size_t left() const { return b.size() - p; }
  int peek(int n) const {
    int v = 0;
    for (int i = 0; i < n; ++i) v = v * 2 + (b[p + size_t(i)] - '0');
    return v;
  }
  int read(int n) {
    const int v = peek(n);
    p += size_t(n);
    return v;
  }
};

// General-purpose decoding as ISO/IEC 24724 describes it: 0 numeric, 1 alphanumeric,
// 2 ISO/IEC 646. FNC1 is written '|', followed once by `afterFNC1` (an implied AI).
inline std::string decodeGP(BitReader& r, int mode, std::string afterFNC1) {
  std::string out;
  auto fnc1 = [&] {
    out += '|';
    out += afterFNC1;
    afterFNC1.clear();
  };
  for (;;) {
    if (mode == 0) {
      if (r.left() < 4) break;
      if (r.peek(4) == 0) {
        r.read(4);
        mode = 1;
        continue;
      }
      if (r.left() < 7) {
        out += char('0' + r.read(4) - 1);
        break;
      }
      const int v = r.read(7) - 8;
      for (int d : {v / 11, v % 11}) d == 10 ? fnc1() : void(out += char('0' + d));
      continue;
    }
    if (r.left() < 5) break;
    if (r.peek(3) == 0) {
      r.read(3);
      mode = 0;
      continue;
    }
    const int v5 = r.peek(5);
    if (v5 == 4) {
      r.read(5);
      mode = mode == 1 ? 2 : 1;
    } else if (v5 >= 5 && v5 <= 14) {
      r.read(5);
      out += char('0' + v5 - 5);
    } else if (v5 == 15) {
      r.read(5);
      fnc1();
      mode = 0;
    } else if (mode == 1) {
      if (r.left() < 6) break;
      const int v = r.read(6);
      if (v >= 32 && v <= 57) out += char('A' + v - 32);
      else if (v >= 58 && v <= 62) out += "*,-./"[v - 58];
      else return out + "?";
    } else {
      if (r.left() < 7) break;
      const int v7 = r.peek(7);
      if (v7 >= 64 && v7 <= 89) out += char('A' + r.read(7) - 64);
      else if (v7 >= 90 && v7 <= 115) out += char('a' + r.read(7) - 90);
      else if (r.left() >= 8 && r.peek(8) >= 232 && r.peek(8) <= 252) out += "!\"%&'()*+,-./:;<=>?_ "[r.read(8) - 232];
      else return out + "?";
    }
  }
  return out;
}

inline std::string twoDigits(int v) { return std::string(1, char('0' + v / 10)) + char('0' + v % 10); }

// The element string of a composite bit string (ISO/IEC 24723 encodation methods),
// AIs without brackets, FNC1 as '|', a trailing FNC1 dropped.
inline std::string decodeCompositeBits(const std::string& bits) {
  BitReader r{bits};
  std::string out;
  if (r.read(1) == 0) {
    out = decodeGP(r, 0, "");
  } else if (r.read(1) == 0) {  // "10": dates and AI 10
    if (r.peek(2) == 3) {
      r.read(2);
      out = "10";
    } else {
      const int d = r.read(16);
      out = (r.read(1) ? "17" : "11") + twoDigits(d / 384) + twoDigits(d % 384 / 32 + 1) + twoDigits(d % 32) + "10";
    }
    const std::string rest = decodeGP(r, 0, "");
    if (!rest.empty() && rest[0] == '|') out.resize(out.size() - 2);  // no lot number
    out += rest;
  } else {  // "11": AI 90
    const int mode = r.read(1) == 0 ? 1 : r.read(1) ? 3 : 0;
    std::string next;
    if (r.read(1) == 1) next = r.read(1) ? "8004" : "21";
    out = "90";
    int value = 0;
    char letter = 0;
    if (r.peek(5) == 31) {
      r.read(5);
      value = r.read(10);
      letter = char('A' + r.read(5));
    } else {
      value = r.read(5);
      letter = "BDHIJKLNPQRSTVWZ"[r.read(4)];
    }
    if (value > 0) out += std::to_string(value);
    out += letter;
    if (mode != 3) {
      out += decodeGP(r, mode, next);
    } else {
      while (r.left() >= 5) {
        const int v = r.peek(5);
        if (v == 31) {
          r.read(5);
          out += '|' + next;
          out += decodeGP(r, 0, "");
          break;
        }
        if (v < 26) {
          out += char('A' + r.read(5));
        } else {
          if (r.left() < 6) break;
          out += char(r.read(6) - 4);
        }
      }
    }
  }
  while (!out.empty() && out.back() == '|') out.pop_back();
  return out;
}

// A component row read back: the pattern numbers and the codewords with their cluster.
struct ReadRow {
  int left = -1, centre = -1, right = -1;  // 0-based table indexes, -1 when absent
  std::vector<int> codewords;
  std::vector<int> clusters;
};

inline int findRAP(const RAPTable& t, const int* e) {
  for (size_t i = 0; i < t.size(); ++i)
    if (std::equal(t[i].begin(), t[i].end(), e)) return int(i);
  return -1;
}

// Splits one row (bar-first widths, `offset` modules of light first) into patterns.
inline bool readRow(const std::vector<int>& widths, int offset, bool cca, int columns, ReadRow& row) {
  static const std::map<std::array<int32_t, 8>, std::pair<int, int>> lookup = [] {
    std::map<std::array<int32_t, 8>, std::pair<int, int>> m;
    for (int v = 0; v < 929; ++v)
      for (int c = 0; c < 3; ++c) m[BarSpace_PDF417[size_t(v)][size_t(c)]] = {v, c};
    return m;
  }();
  std::vector<int> e(widths.begin(), widths.end());
  if (offset > 0) {
    if (e.size() < 2 || e[0] != 0 || e[1] != offset) return false;
    e.erase(e.begin(), e.begin() + 2);
  }
  const bool leftRAP = !(cca && columns == 3);
  const size_t expected = (leftRAP ? 6 : 0) + 8 * size_t(columns) + (columns >= 3 ? 6 : 0) + 6 + 2;
  if (e.size() != expected || e[e.size() - 2] != 1 || e.back() != 1) return false;
  size_t k = 0;
  if (leftRAP) row.left = findRAP(End_RAPTable, &e[k]), k += 6;
  for (int c = 0; c < columns; ++c) {
    if (columns >= 3 && c == columns - 2) row.centre = findRAP(Center_RAPTable, &e[k]), k += 6;
    std::array<int32_t, 8> p{};
    std::copy_n(e.begin() + long(k), 8, p.begin());
    k += 8;
    const auto it = lookup.find(p);
    if (it == lookup.end()) return false;
    row.codewords.push_back(it->second.first);
    row.clusters.push_back(it->second.second);
  }
  row.right = findRAP(End_RAPTable, &e[k]);
  return row.right >= 0 && (!leftRAP || row.left >= 0) && (columns < 3 || row.centre >= 0);
}

// Whether sum c_i x^(n-1-i) vanishes at 3^1 .. 3^ecCount (ISO/IEC 15438 Annex A).
inline bool syndromesVanish(const std::vector<int>& cw, int ecCount) {
  long long root = 1;
  for (int k = 1; k <= ecCount; ++k) {
    root = root * 3 % 929;
    long long acc = 0;
    for (int c : cw) acc = (acc * root + c) % 929;
    if (acc != 0) return false;
  }
  return true;
}

// CC-A data codewords back to `bitCount` bits (groups of 69 bits in base 928).
inline std::string bitsFromCCA(const std::vector<int>& cw, int bitCount) {
  std::string bits;
  size_t k = 0;
  for (int start = 0; start < bitCount; start += 69) {
    const int n = std::min(69, bitCount - start);
    unsigned __int128 v = 0;
    for (int i = 0; i < n / 10 + 1; ++i) v = v * 928 + unsigned(cw.at(k++));
    for (int b = n - 1; b >= 0; --b) bits += ((v >> b) & 1) ? '1' : '0';
  }
  return bits;
}

// CC-B data codewords (920, 901/924, byte compaction) back to bits.
inline std::string bitsFromCCB(const std::vector<int>& cw) {
  if (cw.size() < 3 || cw[0] != 920 || (cw[1] != 901 && cw[1] != 924)) return "?";
  std::vector<int> bytes;
  size_t k = 2;
  while (cw.size() - k >= 5 && (cw[1] == 924 || cw.size() - k > 5)) {
    unsigned long long v = 0;
    for (int i = 0; i < 5; ++i) v = v * 900 + unsigned(cw[k++]);
    for (int i = 5; i >= 0; --i) bytes.push_back(int((v >> (8 * i)) & 0xFF));
  }
  for (; k < cw.size(); ++k) bytes.push_back(cw[k]);
  std::string bits;
  for (int b : bytes)
    for (int i = 7; i >= 0; --i) bits += ((b >> i) & 1) ? '1' : '0';
  return bits;
}

}  // namespace quox::test
