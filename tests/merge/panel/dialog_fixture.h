// Test fixture for the run dialogs and the text-fit panel: the shell plug-in in a
// headless host (the merge engine's preset blocks and the text-fit maker
// registered), a document, and helpers that act as a person through the driver.
#pragma once

#include <string>

#include "host/model/memory.h"
#include "merge/engine/template_art.h"
#include "merge/panel/text_adjust_ctrlr.h"
#include "tests/merge/panel/panel_host_fixture.h"

namespace quox::panel_testing {

class DialogTest : public PanelHostTest<> {
 protected:
  void SetUp() override {
    makeFolders("quox_dialogs_");
    startHost();
  }
  void registerParts() override {
    ASSERT_EQ(registerMergeEngine(), kNoErr);
    registerTextAdjustPanel();
  }
  // A fresh host life on the same folders (preferences and presets stay), at hostMajor_.
  void startHost() { PanelHostTest::startHost(hostMajor_); }

  // Inside a modal run (no host event around it): the driver alone.
  static void modalType(const std::string& id, const std::string& text) {
    ui::Outcome out = ui::drive::type(find(id), text);
    EXPECT_TRUE(out.ok) << id << ": " << out.message;
  }
  static void modalClick(const std::string& id) {
    ui::Outcome out = ui::drive::click(find(id));
    EXPECT_TRUE(out.ok) << id << ": " << out.message;
  }
  static void modalChoose(const std::string& id, const std::string& item) {
    ui::Outcome out = ui::drive::choose(find(id), item);
    EXPECT_TRUE(out.ok) << id << ": " << out.message;
  }
  static bool hidden(const std::string& id) {
    ui::View* v = find(id);
    return !v || v->isHiddenOrHasHiddenAncestor();
  }
  static long selected(const std::string& id) {
    auto* c = dynamic_cast<ui::ItemControl*>(find(id));
    return c ? c->indexOfSelectedItem() : -2;
  }
  static int liveBlocksNamed(const std::string& name) {
    auto blocks = host::liveBlocks();
    auto it = blocks.find(name);
    return it == blocks.end() ? 0 : it->second;
  }
  int hostMajor_ = 29;
};

}  // namespace quox::panel_testing
