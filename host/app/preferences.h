// The host preferences: typed values under a prefix and a suffix, kept in one
// file that is rewritten through a temporary file and a rename.
#pragma once

#include "host/sdk/AIAppTypes.h"

#include <cstddef>
#include <map>
#include <string>
#include <utility>

namespace quox::host {

class PreferenceStore {
 public:
  struct Value {
    char type = 's';  // b boolean, i integer, r real, s string, p point
    std::string text;
  };
  using Key = std::pair<std::string, std::string>;

  // Reads the file (a missing file is an empty store; unreadable lines are skipped).
  // Unless `keep`, changes stay in memory and the file is never written. A file larger
  // than kMaxFileBytes is read up to that size only and never written back (that would
  // lose the rest): loadNotice() then names the file and what was not read.
  void load(const std::string& path, bool keep = true);
  static constexpr size_t kMaxFileBytes = size_t(16) << 20;
  // What the last load could not read; empty when it read the whole file.
  const std::string& loadNotice() const { return notice_; }
  // Writes the whole store; kFileIOErr when the file cannot be written (the
  // old file then stays as it was).
  ASErr save() const;
  const std::string& path() const { return path_; }

  const Value* find(const std::string& prefix, const std::string& suffix) const;
  // Sets a value and writes the file.
  ASErr put(const std::string& prefix, const std::string& suffix, char type, std::string text);
  ASErr remove(const std::string& prefix, const std::string& suffix);
  size_t size() const { return values_.size(); }

 private:
  std::string path_;
  bool keep_ = true;
  std::string notice_;
  std::map<Key, Value> values_;
};

}  // namespace quox::host
