// ai::FilePath: path text operations and the two file-system questions.
#include "host/sdk/AIFilePath.h"

#include <sys/stat.h>

#include <cstdio>

namespace ai {

namespace {
// The path without trailing slashes (but "/" stays).
std::string trimmed(std::string p) {
  while (p.size() > 1 && p.back() == '/') p.pop_back();
  return p;
}
}  // namespace

FilePath::FilePath(std::string utf8Path) : path_(trimmed(std::move(utf8Path))) {}

std::string FilePath::GetFileName(bool withExtension) const {
  size_t slash = path_.rfind('/');
  std::string name = slash == std::string::npos ? path_ : path_.substr(slash + 1);
  if (!withExtension) {
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  return name;
}

std::string FilePath::GetFileExtension() const {
  std::string name = GetFileName(true);
  size_t dot = name.rfind('.');
  return dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot + 1);
}

FilePath FilePath::GetParent() const {
  size_t slash = path_.rfind('/');
  if (slash == std::string::npos) return FilePath();
  if (slash == 0) return FilePath(path_.size() > 1 ? "/" : "");
  return FilePath(path_.substr(0, slash));
}

FilePath& FilePath::AddComponent(const std::string& name) {
  if (name.empty()) return *this;
  if (!path_.empty() && path_.back() != '/') path_ += '/';
  path_ += name;
  path_ = trimmed(path_);
  return *this;
}

FilePath& FilePath::RemoveComponent() { return *this = GetParent(); }

FilePath& FilePath::AddExtension(const std::string& ext) {
  if (!ext.empty() && !path_.empty()) path_ += (ext[0] == '.' ? "" : ".") + ext;
  return *this;
}

FilePath& FilePath::RemoveExtension() {
  std::string ext = GetFileExtension();
  if (!ext.empty()) path_.resize(path_.size() - ext.size() - 1);
  return *this;
}

std::string FilePath::GetAsURL(bool isDirectory) const {
  std::string url = "file://";
  for (unsigned char c : path_) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                 c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      url += static_cast<char>(c);
    } else {
      char buf[4];
      std::snprintf(buf, sizeof buf, "%%%02X", c);
      url += buf;
    }
  }
  if (isDirectory && (url.empty() || url.back() != '/')) url += '/';
  return url;
}

bool FilePath::Exists(bool resolveLinks) const {
  struct stat st {};
  if (path_.empty()) return false;
  return (resolveLinks ? stat(path_.c_str(), &st) : lstat(path_.c_str(), &st)) == 0;
}

bool FilePath::IsDirectory() const {
  struct stat st {};
  return !path_.empty() && stat(path_.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace ai
