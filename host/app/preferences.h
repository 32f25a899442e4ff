// The host preferences: typed values under a prefix and a suffix, kept in one
// file that is rewritten through a temporary file and a rename.
#pragma once

#include "host/sdk/AIAppTypes.h"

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
  // Unless `keep`, changes stay in memory and the file is never written.
  void load(const std::string& path, bool keep = true);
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
  std::map<Key, Value> values_;
};

}  // namespace quox::host
