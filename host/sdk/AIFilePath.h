// The host's file path class: an absolute or relative POSIX path.
#pragma once

#include <string>

#include "host/sdk/AIUnicodeString.h"

namespace ai {

class FilePath {
 public:
  FilePath() = default;
  explicit FilePath(const UnicodeString& path) : p_(path.as_UTF8()) {}
  explicit FilePath(std::string utf8) : p_(std::move(utf8)) {}

  bool IsEmpty() const { return p_.empty(); }
  UnicodeString GetFullPath() const { return UnicodeString(p_); }
  const std::string& utf8() const { return p_; }
  // The last component, with (or without) its extension.
  UnicodeString GetFileName(bool withExtension = true) const;
  UnicodeString GetFileNameNoExt() const { return GetFileName(false); }
  // Extension without the dot; empty when there is none.
  UnicodeString GetFileExtension() const;
  FilePath GetParent() const;
  void AddComponent(const UnicodeString& name);
  void AddExtension(const UnicodeString& ext);
  bool Exists() const;
  bool IsAbsolute() const { return !p_.empty() && p_[0] == '/'; }

  friend bool operator==(const FilePath&, const FilePath&) = default;

 private:
  std::string p_;
};

}  // namespace ai
