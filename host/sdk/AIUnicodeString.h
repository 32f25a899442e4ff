// The host's string class: Unicode text kept as UTF-16, converted at the edges.
#pragma once

#include <string>
#include <string_view>

namespace ai {

class UnicodeString {
 public:
  using size_type = size_t;
  static constexpr size_type npos = std::u16string::npos;

  UnicodeString() = default;
  explicit UnicodeString(std::u16string s) : s_(std::move(s)) {}
  // UTF-8 text; invalid sequences become U+FFFD.
  explicit UnicodeString(std::string_view utf8);
  explicit UnicodeString(const char* utf8) : UnicodeString(std::string_view(utf8 ? utf8 : "")) {}
  static UnicodeString FromUTF8(std::string_view utf8) { return UnicodeString(utf8); }
  static UnicodeString FromRoman(std::string_view ascii) { return UnicodeString(ascii); }

  std::string as_UTF8() const;
  const std::u16string& as_UTF16() const { return s_; }
  // Null-terminated UTF-16 units, as the text engine takes them.
  const char16_t* as_ASUnicode() const { return s_.c_str(); }

  size_type length() const { return s_.size(); }
  bool empty() const { return s_.empty(); }
  void clear() { s_.clear(); }
  UnicodeString substr(size_type pos, size_type n = npos) const { return UnicodeString(s_.substr(pos, n)); }
  size_type find(const UnicodeString& what, size_type pos = 0) const { return s_.find(what.s_, pos); }
  UnicodeString& append(const UnicodeString& other) { s_ += other.s_; return *this; }
  UnicodeString& operator+=(const UnicodeString& other) { return append(other); }
  char16_t operator[](size_type i) const { return s_[i]; }
  int compare(const UnicodeString& o) const { return s_.compare(o.s_); }

  friend bool operator==(const UnicodeString&, const UnicodeString&) = default;

 private:
  std::u16string s_;
};

}  // namespace ai
