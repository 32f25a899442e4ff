// The host's file path `ai::FilePath`.
#pragma once

#include <string>

#include "host/sdk/AIUnicodeString.h"

namespace ai {

// A file-system path kept as UTF-8 text; "" is the empty path. Operations are
// textual except the few that ask the file system (Exists, IsDirectory).
class FilePath {
 public:
  FilePath() = default;
  explicit FilePath(std::string utf8Path);
  explicit FilePath(const UnicodeString& path) : FilePath(path.as_UTF8()) {}

  bool IsEmpty() const { return path_.empty(); }
  std::string GetFullPath() const { return path_; }
  const std::string& utf8() const { return path_; }
  // Last component, with or without its extension.
  std::string GetFileName(bool withExtension = true) const;
  std::string GetFileNameNoExt() const { return GetFileName(false); }
  // Extension without the dot ("" when none).
  std::string GetFileExtension() const;
  FilePath GetParent() const;
  FilePath& AddComponent(const std::string& name);
  FilePath& RemoveComponent();
  FilePath& AddExtension(const std::string& ext);
  FilePath& RemoveExtension();
  // A file URL ("file:///...") of the path, with reserved bytes percent-encoded.
  std::string GetAsURL(bool isDirectory = false) const;
  bool Exists(bool resolveLinks = true) const;
  bool IsDirectory() const;
  bool IsAbsolute() const { return !path_.empty() && path_[0] == '/'; }

  friend bool operator==(const FilePath&, const FilePath&) = default;

 private:
  std::string path_;
};

}  // namespace ai
