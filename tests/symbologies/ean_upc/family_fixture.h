// Test support for the family's module operations: a global block, a temporary settings folder,
// a fresh document and the family's rows registered in the symbology table.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "foundation/global_fields.h"
#include "shell/quox_globals.h"
#include "symbologies/ean_upc/ean_upc_fields.h"
#include "symbologies/ean_upc/register.h"
#include "tests/host/doc_fixture.h"

namespace quox::ean_upc::test {

class FamilyTest : public quox::test::DocTest {
 protected:
  void SetUp() override {
    DocTest::SetUp();
    globals_ = std::make_unique<QuoxGlobals>();
    saved_ = g;
    g = globals_.get();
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
  static std::string pstr(const unsigned char* p) { return std::string(pField(p, 256)); }

  std::unique_ptr<QuoxGlobals> globals_;
  QuoxGlobals* saved_ = nullptr;
  std::filesystem::path folder_;
};

}  // namespace quox::ean_upc::test
