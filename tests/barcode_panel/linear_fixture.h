// Test fixture of the linear pages: the panel fixture with the linear kinds and
// their pages registered, and helpers to read a page's barcode back.
#pragma once

#include <string>
#include <vector>

#include "barcode_panel/linear_ctrlr.h"
#include "barcode_panel/linear_pages.h"
#include "symbologies/linear/linear_registry.h"
#include "tests/barcode_panel/panel_fixture.h"
#include "tests/support/art_render.h"

namespace quox::panel_testing {

class LinearPageTest : public PanelTest {
 protected:
  void SetUp() override {
    PanelTest::SetUp();
    ASSERT_EQ(registerLinearSymbologies(), kNoErr);
    registerLinearPages();
  }
  LinearPageCtrlr* linear() const { return dynamic_cast<LinearPageCtrlr*>(page()); }
  template <class C>
  C* ctrlrAs() const {
    return dynamic_cast<C*>(page());
  }
  bool isHidden(const std::string& id) const { return find(id)->isHidden(); }
  double number(const std::string& id) const { return static_cast<ui::Control*>(find(id))->doubleValue(); }
  std::string recordData() const { return pstr(linear()->fields().data.data()); }
  // Chooses item `item` of a pull-down while the data field is being edited with
  // `text` and the caret at `caret`, as a person does with the menu beside it.
  void insertWhileEditing(const std::string& menu, long item, const std::string& text, size_t caret) {
    event([&] {
      auto* field = static_cast<ui::TextField*>(find("data"));
      ui::drive::typeWithoutReturn(field, text);
      field->setSelectedRange({caret, 0});
      auto* p = static_cast<ui::PopUpButton*>(find(menu));
      p->selectItemAtIndex(item);
      p->sendAction();
      return kNoErr;
    });
  }
  static std::string describe(const std::vector<test::Decoded>& found) {
    std::string s;
    for (const auto& d : found) s += d.reader + ":" + d.format + ":" + d.text + " ";
    return s;
  }
  // Whether a reader read exactly `text` in the art.
  static bool readerRead(const std::vector<test::Decoded>& found, const std::string& reader, const std::string& text) {
    for (const auto& d : found)
      if (d.reader == reader && d.text == text) return true;
    return false;
  }
};

}  // namespace quox::panel_testing
