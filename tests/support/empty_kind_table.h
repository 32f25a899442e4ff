// A test of the plug-in's start-up begins from nothing: the kind table, the page
// makers and the mode factory are all emptied, so that what a test finds filled the start-up alone filled. The
// preferences and the plug-in's resources are a private folder's per test.
// Header-only: each program that links the plug-in (with or without the command)
// compiles it with the libraries it has.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "foundation/symbology_table.h"
#include "shell/controllers.h"

namespace quox::testing_support {

class EmptyKindTable : public ::testing::Test {
 protected:
  // `prefix` names the private folder (with the process and the test).
  explicit EmptyKindTable(const char* prefix) : prefix_(prefix) {}

  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           (prefix_ + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(),
           1);
    quox::clearBarcodePageMakers();
    for (quox::BarcodeKind k : quox::kAllBarcodeKinds) {
      quox::setSymbologyOps(k, quox::SymbologyOps{});
      quox::setMergeEntry(k, quox::MergeEntry{});
    }
    ctrlrFactory() = CtrlrFactory{};
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::filesystem::path dir_;

 private:
  std::string prefix_;
};

}  // namespace quox::testing_support
