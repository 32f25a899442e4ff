// Test support for the family's module operations: a global block with its text work buffer, a
// temporary settings folder, a fresh document and the family's rows registered in the symbology
// table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "foundation/composed_code.h"
#include "foundation/global_fields.h"
#include "foundation/quox_globals.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/register.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/art_render.h"

namespace quox::ean_upc::test {

inline std::string digitsOf(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c >= '0' && c <= '9') digits.push_back(c);
  return digits;
}

// Both readers (zxing-cpp with add-ons on, zbar) find the main symbol followed by the add-on
// digits; readers differ only in how they join them, so digits are compared.
inline void expectBothReadersRead(AIArtHandle art, const std::string& main, const std::string& addon) {
  const auto found = quox::test::readSymbols(quox::test::renderArt(art), true);
  std::string seen;
  for (const char* reader : {"zxing", "zbar"}) {
    bool read = false;
    for (const auto& d : found) {
      if (d.reader == reader && digitsOf(d.text) == main + addon) read = true;
      seen += d.reader + ":" + d.format + ":" + d.text + " ";
    }
    EXPECT_TRUE(read) << reader << " did not read " << main << " " << addon << "; read: " << seen;
  }
}

// A make-up's code kept as the page keeps it: the texts it shows, and the readiness the
// generation in place asks for.
inline const ComposedCode& onPage(const ComposedCode& code) {
  publishComposedCode(code);
  return code;
}

class FamilyTest : public quox::test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals_ = std::make_unique<QuoxGlobals>();
    saved_ = g;
    g = globals_.get();
    textBuffer_.assign(262146, '\0');
    g->textBuffer4 = textBuffer_.data();
    folder_ = std::filesystem::temp_directory_path() /
              ("quox_ean_upc_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    foundationGlobals().userSettingsPath = folder_.string() + "/";
    ASSERT_EQ(registerEanUpcSymbologies(), kNoErr);
  }
  void TearDown() override {
    g = saved_;
    std::filesystem::remove_all(folder_);
    DocTest::TearDown();
  }
  // The record the art builder tags new barcodes of a kind from, as the kind's page publishes it.
  static void publish(int16_t panelKind, void* record) { g->paramsSlots[panelKind] = record; }
  static std::string pstr(const unsigned char* p) { return std::string(pStrView(std::span(p, 256))); }


  std::unique_ptr<QuoxGlobals> globals_;
  std::vector<char> textBuffer_;
  QuoxGlobals* saved_ = nullptr;
  std::filesystem::path folder_;
};

}  // namespace quox::ean_upc::test
