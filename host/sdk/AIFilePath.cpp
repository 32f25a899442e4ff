// ai::FilePath components.
#include "host/sdk/AIFilePath.h"

#include <sys/stat.h>

namespace ai {

UnicodeString FilePath::GetFileName(bool withExtension) const {
  std::string name = p_.substr(p_.find_last_of('/') == std::string::npos ? 0 : p_.find_last_of('/') + 1);
  if (!withExtension) {
    size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
  }
  return UnicodeString(name);
}

UnicodeString FilePath::GetFileExtension() const {
  std::string name = GetFileName().as_UTF8();
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos || dot == 0) return UnicodeString();
  return UnicodeString(name.substr(dot + 1));
}

FilePath FilePath::GetParent() const {
  size_t slash = p_.find_last_of('/');
  if (slash == std::string::npos) return FilePath(std::string("."));
  if (slash == 0) return FilePath(std::string("/"));
  return FilePath(p_.substr(0, slash));
}

void FilePath::AddComponent(const UnicodeString& name) {
  if (!p_.empty() && p_.back() != '/') p_ += '/';
  p_ += name.as_UTF8();
}

void FilePath::AddExtension(const UnicodeString& ext) {
  p_ += '.';
  p_ += ext.as_UTF8();
}

bool FilePath::Exists() const {
  struct stat st;
  return !p_.empty() && ::stat(p_.c_str(), &st) == 0;
}

}  // namespace ai
