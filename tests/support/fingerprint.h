// Fingerprints of encoder output and a seeded stream of test inputs, for tests that
// hold an encoder's output to what it was: the same inputs on every machine (a
// generator whose values the code fixes, not a library's distribution), and one
// 64-bit FNV-1a value standing for many symbols.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quox::test {

class Fingerprint {
 public:
  void add(std::string_view bytes) {
    for (unsigned char c : bytes) h_ = (h_ ^ c) * 0x100000001b3ull;
    add8(0xff);  // a separator, so "ab"+"c" and "a"+"bc" differ
  }
  void add(int64_t v) {
    for (int i = 0; i < 8; ++i) add8(uint8_t(uint64_t(v) >> (8 * i)));
  }
  uint64_t value() const { return h_; }

 private:
  void add8(uint8_t c) { h_ = (h_ ^ c) * 0x100000001b3ull; }
  uint64_t h_ = 0xcbf29ce484222325ull;
};

// splitmix64: the same sequence from the same seed everywhere.
class SeededInputs {
 public:
  explicit SeededInputs(uint64_t seed) : s_(seed) {}
  uint64_t next() {
    uint64_t z = (s_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // 0 .. n - 1
  int below(int n) { return int(next() % uint64_t(n)); }
  char from(std::string_view set) { return set[size_t(below(int(set.size())))]; }
  std::string text(std::string_view set, int minLen, int maxLen) {
    std::string s(size_t(minLen + below(maxLen - minLen + 1)), ' ');
    for (char& c : s) c = from(set);
    return s;
  }

 private:
  uint64_t s_;
};

}  // namespace quox::test
