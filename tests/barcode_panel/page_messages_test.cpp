// The pages raise their questions by message id: each switch that asks before it
// changes a page shows the text of its own id, and declining leaves the switch off.
#include <gtest/gtest.h>


#include "barcode_panel/page_messages.h"
#include "tests/barcode_panel/panel_fixture.h"
#include "tests/support/message_table_check.h"

namespace quox::panel_testing {
namespace {

using quox::page::message;
using quox::page::PageMessage;

struct QuestionCase {
  const char* name;
  ai_int16 kind;
  const char* control;
  const char* item;  // a menu item to choose; nullptr clicks the control
  PageMessage question;
};

const QuestionCase kQuestions[] = {
    {"PaymentSwitch", 9, "feeProxy_f", nullptr, PageMessage::FeeProxyOnQuestion},
    {"GS1QR", 23, "GS1QR_f", nullptr, PageMessage::GS1QROnQuestion},
    {"QRModel1", 23, "type", "モデル1", PageMessage::QRModel1Question},
    {"GS1DataMatrix", 25, "GS1DataMatrix_f", nullptr, PageMessage::GS1DataMatrixOnQuestion},
    {"CompactPDF417", 26, "compactPDF417_f", nullptr, PageMessage::CompactPDF417Question},
};

class PageQuestions : public PanelTest, public ::testing::WithParamInterface<QuestionCase> {};

TEST_P(PageQuestions, AskWithTheirOwnMessage) {
  const QuestionCase& c = GetParam();
  openPage(c.kind);
  const size_t before = host_->alerts().size();
  responder_.push(ui::Answer::No);
  if (c.item) choose(c.control, c.item);
  else click(c.control);
  ASSERT_EQ(host_->alerts().size(), before + 1);
  EXPECT_EQ(host_->alerts().back().text, message(c.question));
  if (!c.item) EXPECT_EQ(state(c.control), 0);
}

INSTANTIATE_TEST_SUITE_P(Switches, PageQuestions, ::testing::ValuesIn(kQuestions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageMessageTable, EveryIdHasItsOwnText) {
  quox::test::expectOwnTextPerId<PageMessage>([](PageMessage id) { return message(id); });
}

}  // namespace
}  // namespace quox::panel_testing
