// BarcodeQUOX5_PageViewController: the scattered-record mode's page. The data
// file and its record list, the assignment of the selected row's field with the
// record shown, the record re-assignment and the import button.
#pragma once

#include <string>

#include "merge/engine/engine_records.h"
#include "merge/panel/kumihan_view.h"

class BarcodeQUOX5_PageViewController : public BarcodeQUOX5_KumihanViewController {
 public:
  void sendSelectedStatusToUI(long fieldIndex, const std::string& text, bool validSel_f,
                              const quox::LayoutSpec& parsedTag);

  void setAssignBtnAction(ui::Control* sender);
  void doubleAction(ui::Control* sender);
  void resetAssignBtnAction(ui::Control* sender);
  void reassignRecNumBtnAction(ui::Control* sender);
  void importPageBtnAction(ui::Control* sender);

  ui::Button *reassignRecNumBtn = nullptr, *importPageBtn = nullptr;

 protected:
  void buildControls() override;
  void awakeFromNib() override;
};
