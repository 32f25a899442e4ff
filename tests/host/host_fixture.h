// Test fixture: a host in temporary home and configuration folders with a
// scripted responder, and the built-in sample plug-in.
#pragma once

#include "host/app/host.h"
#include "host/app/sample_plugin.h"
#include "host/ui/driver.h"
#include "host/ui/responder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace quox::host::testing {

class HostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    namespace fs = std::filesystem;
    root_ = fs::temp_directory_path() /
            ("quox_host_" + std::to_string(::getpid()) + "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "home");
    fs::create_directories(root_ / "plugin");
    sample::log().clear();
    sample::failStartupWith(kNoErr);
    ui::setModifierFlags(0);
    startHost();
  }
  void TearDown() override {
    host_.reset();
    ui::setResponder(nullptr);
    ui::setModifierFlags(0);
    std::filesystem::remove_all(root_);
  }
  HostOptions options() const {
    HostOptions o;
    o.homeFolder = (root_ / "home").string();
    o.configHome = (root_ / "config").string();
    o.pluginFolder = (root_ / "plugin").string();
    return o;
  }
  void startHost() {
    host_.reset();
    host_ = std::make_unique<Host>(options());
    ui::setResponder(&responder_);
  }
  ASErr loadSample() { return host_->load(sample::entry()); }
  bool logged(const std::string& entry) const {
    for (const auto& e : sample::log())
      if (e == entry) return true;
    return false;
  }

  std::filesystem::path root_;
  ui::QueuedResponder responder_;
  std::unique_ptr<Host> host_;
};

}  // namespace quox::host::testing
