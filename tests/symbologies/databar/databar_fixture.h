// A global block for the DataBar drivers (work buffers, text buffer, composite table, the kinds
// registered).
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/sdk/DocumentSuites.h"
#include "foundation/quox_globals.h"
#include "symbologies/databar/composite.h"
#include "symbologies/databar/databar_params.h"

namespace quox::test {

class DataBarGlobals {
 public:
  DataBarGlobals() {
    registerDocumentSuites();  // colour defaults ask the host for the document's model
    saved_ = g;
    block_ = std::make_unique<QuoxGlobals>();
    bits_ = std::make_unique<char[]>(2048);
    block_->bitStr_RSSExp = bits_.get();
    text_ = std::make_unique<char[]>(262146);
    block_->textBuffer4 = text_.get();
    g = block_.get();
    initCCA();
    registerDataBarSymbologies();
  }
  ~DataBarGlobals() { g = saved_; }

 private:
  QuoxGlobals* saved_ = nullptr;
  std::unique_ptr<QuoxGlobals> block_;
  std::unique_ptr<char[]> bits_;
  std::unique_ptr<char[]> text_;
};

inline std::string pstr(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

inline void setPStr(unsigned char* p, const std::string& s) {
  p[0] = static_cast<unsigned char>(s.size());
  for (size_t i = 0; i < s.size() && i < 255; ++i) p[i + 1] = static_cast<unsigned char>(s[i]);
}

// A factory record of a kind at a variant, without touching preset files.
inline _Params_RSS_ factoryRecord(RSSKind kind, int16_t version, int16_t perRow = 4) {
  _Params_RSS_ r;
  setFactoryDefaults_RSS(kind, &r);
  r.version = version;
  if (kind == RSSKind::Expanded) r.symbPerRow = perRow;
  return r;
}

}  // namespace quox::test
