// BarcodeQUOX5_OneByOneViewController: the free-import mode's page. The data file,
// its separator (with one field a line and the lines per record) and the record
// list, whose double-clicked row is imported.
#pragma once

#include "merge/panel/kumihan_view.h"

class BarcodeQUOX5_OneByOneViewController : public BarcodeQUOX5_KumihanViewController {
 public:
  static constexpr const char* kRecordNumLabel = "レコード番号:";
  static constexpr const char* kPageNumLabel = "ページ番号:";

  void enabledRowCountItems(bool enabled);
  void oneByOneSeparatorKindAction(ui::Control* sender);
  void rowCountAction(ui::Control* sender);
  void doubleAction(ui::Control* sender);

  ui::Label* rowCountLabel = nullptr;
  ui::TextField* rowCount = nullptr;
  ui::Stepper* rowCountStepper = nullptr;
  ui::Label* recPageNumLabel = nullptr;

 protected:
  void buildControls() override;
  void awakeFromNib() override;
};
