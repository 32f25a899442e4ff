// Length-prefixed string operations, each bounded by the 256-byte buffer.
#include "foundation/pstring.h"

#include <algorithm>
#include <cstring>

namespace quox {

size_t utf8CutLength(const unsigned char* s, size_t n, size_t total) {
  if (n >= total) return total;
  // s[n] is the first byte left out: while it continues a character, the
  // character's earlier bytes go too.
  while (n > 0 && (s[n] & 0xC0) == 0x80) --n;
  return n;
}

void copyCStrCut(const char* text, char* out, size_t size) {
  if (size == 0) return;
  const size_t n = utf8CutLength(reinterpret_cast<const unsigned char*>(text), size - 1, std::strlen(text));
  std::memmove(out, text, n);
  out[n] = 0;
}

std::string_view utf8Prefix(std::string_view text, size_t room) {
  return text.substr(0, utf8CutLength(reinterpret_cast<const unsigned char*>(text.data()), room, text.size()));
}

bool setPStr(std::span<unsigned char> field, std::string_view text) {
  if (field.empty()) return text.empty();
  const std::string_view kept = utf8Prefix(text, std::min<size_t>(field.size() - 1, 255));
  if (!kept.empty()) std::memmove(field.data() + 1, kept.data(), kept.size());
  field[0] = static_cast<unsigned char>(kept.size());
  return kept.size() == text.size();
}

bool setCStr(std::span<char> field, std::string_view text) {
  if (field.empty()) return text.empty();
  const std::string_view kept = utf8Prefix(text, field.size() - 1);
  if (!kept.empty()) std::memmove(field.data(), kept.data(), kept.size());
  field[kept.size()] = 0;
  return kept.size() == text.size();
}

bool setCStrWhole(std::span<char> field, std::string_view text) {
  if (text.size() + 1 > field.size()) return false;
  return setCStr(field, text);
}

std::string_view pStrView(std::span<const unsigned char> field) {
  if (field.empty()) return {};
  const size_t n = std::min<size_t>(field[0], field.size() - 1);
  return std::string_view(reinterpret_cast<const char*>(field.data() + 1), n);
}

std::string_view cStrView(std::span<const char> field) {
  if (field.empty()) return {};
  return std::string_view(field.data(), strnlen(field.data(), field.size()));
}

void pStrCpy2(const unsigned char* source, unsigned char* target) {
  std::memmove(target, source, size_t(source[0]) + 1);
}

void pStrLeftCpy(const unsigned char* source, unsigned char* target, int n) {
  const int len = n <= 0 ? 0 : (n < source[0] ? n : source[0]);
  std::memmove(target + 1, source + 1, size_t(len));
  target[0] = static_cast<unsigned char>(len);
}

void pStrRightCpy(const unsigned char* source, unsigned char* target, int p) {
  const int from = p < 1 ? 1 : p;
  const int len = from > source[0] ? 0 : source[0] - from + 1;
  std::memmove(target + 1, source + from, size_t(len));
  target[0] = static_cast<unsigned char>(len);
}

bool pStrCat2(unsigned char* target, const unsigned char* source) {
  const size_t room = 255 - target[0];
  size_t n = source[0];
  bool whole = true;
  if (n > room) {
    n = utf8CutLength(source + 1, room, n);
    whole = false;
  }
  std::memmove(target + 1 + target[0], source + 1, n);
  target[0] = static_cast<unsigned char>(target[0] + n);
  return whole;
}

void SUpstrcpy(unsigned char* target, const unsigned char* source) { pStrCpy2(source, target); }

unsigned char* SUctopstr(char* text) {
  const size_t len = std::strlen(text);
  if (len > 255) return nullptr;
  std::memmove(text + 1, text, len);
  text[0] = static_cast<char>(len);
  return reinterpret_cast<unsigned char*>(text);
}

char* SUptocstr(unsigned char* text) {
  const size_t len = text[0];
  std::memmove(text, text + 1, len);
  text[len] = 0;
  return reinterpret_cast<char*>(text);
}

}  // namespace quox
