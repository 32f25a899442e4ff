// BarcodeQUOX5_KumihanViewController: the page view every data-merge mode page
// derives from. It holds the controls the pages share (the arrangement of one or
// two levels, the page maximum, the data file line, history and separator, the
// record list and its navigation, the empty-field and text-fit boxes, the
// assignment controls, help) on the headless widgets and turns their actions into
// calls of the controller. A page builds only the groups its layout has; every
// operation tests its control first, so a page without one lacks that behaviour.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/AIAppTypes.h"
#include "host/sdk/UIWidgets.h"
#include "merge/panel/panel_rows.h"

class KumihanCtrlr;

class BarcodeQUOX5_KumihanViewController {
 public:
  BarcodeQUOX5_KumihanViewController();
  virtual ~BarcodeQUOX5_KumihanViewController();
  BarcodeQUOX5_KumihanViewController(const BarcodeQUOX5_KumihanViewController&) = delete;
  BarcodeQUOX5_KumihanViewController& operator=(const BarcodeQUOX5_KumihanViewController&) = delete;

  // The path line's text while no data file is open.
  static constexpr const char* kPathPlaceholder = "UTF-8 または Shift_JIS コードのテキストファイルを開いてください。";
  // The single column of the record list.
  static constexpr const char* kMainCell = "MainCell";

  void setKumihanCtrlr(KumihanCtrlr* ctrlr) { fKumihan = ctrlr; }
  KumihanCtrlr* kumihanCtrlr() const { return fKumihan; }
  // The page's root view; the first call builds the controls and wakes them.
  ui::View* view();

  // ---- Messages from the controllers. ----
  void setupDBRecordsInTheList();
  virtual void sendParameters(bool updateGuide);
  void sendFieldList(const _DataField_* rows, long count);
  void sendFilePathList(const _FilePaths_* rows, long count, bool updateRecord);
  void setNextLoopViews();
  void updateRecordItems(long recNo);
  void disablePageItems();
  void updateDirectoryInfo(const std::string& path);
  void updateFileFormatInfo(bool noFile);
  void chackSelectAndUpdateGuide();
  void editablePageGapItems(bool editable);
  void editablePageGapItems2(bool editable);
  void resetArrangeItems(bool multi);
  void killFocus();
  // Return in a field commits it (true: the command was handled).
  bool controlTextViewDoCommandBySelector(ui::TextField& field, const std::string& command);
  void tabViewDidSelectTabViewItem(ui::TabView& tabView);
  // The appearance notification (dark or light colours).
  void appearanceChanged(const std::string& notificationName);
  virtual void viewWillAppear();
  virtual void viewWillDisappear();

  // The record list as the table shows it.
  long numberOfRowsInTableView() const { return static_cast<long>(_tableContents.size()); }
  // The row's text for the column "MainCell"; empty for another column.
  std::string tableViewObjectValue(const std::string& column, long row) const;

  // ---- Actions. ----
  void valueWithUnitAction(ui::Control* sender);
  void valueWithUnit2Action(ui::Control* sender);
  void longValueAction(ui::Control* sender);
  void longValue2Action(ui::Control* sender);
  void fixedSpan_fAction(ui::Control* sender);
  void fixedSpan_f2Action(ui::Control* sender);
  void multiLayout_fAction(ui::Control* sender);
  void skewers_fAction(ui::Control* sender);
  void packStyleAction(ui::Control* sender);
  void packStyle2Action(ui::Control* sender);
  void getBoundsBtnAction(ui::Control* sender);
  void drawOutline_fAction(ui::Control* sender);
  void drawOutline_f2Action(ui::Control* sender);
  void separatorKindAction(ui::Control* sender);
  void selectFileBtnAction(ui::Control* sender);
  void fileHistoryAction(ui::Control* sender);
  void showPathBtnAction(ui::Control* sender);
  void moveRecBtnAction(ui::Control* sender);
  void dupTemplateForNullField_fAction(ui::Control* sender);
  void adjustText_fAction(ui::Control* sender);
  void helpBtnAction(ui::Control* sender);

  // ---- Links. ----
  AIPanelRef thePanel = nullptr;
  KumihanCtrlr* fKumihan = nullptr;  // not owned
  std::vector<std::string> _tableContents;       // the record list rows ("Name")
  std::vector<std::string> _fileHistoryContents;  // not filled here
  ui::View* startLoopView = nullptr;
  ui::View* endLoopView = nullptr;

  // ---- Level 1. ----
  ui::TextField *hrzUSize = nullptr, *vrtUSize = nullptr, *hrzGap = nullptr, *vrtGap = nullptr, *hrzCount = nullptr,
                *vrtCount = nullptr, *hrzSpan = nullptr, *vrtSpan = nullptr;
  ui::Stepper *hrzUSizeStepper = nullptr, *vrtUSizeStepper = nullptr, *hrzGapStepper = nullptr,
              *vrtGapStepper = nullptr, *hrzCountStepper = nullptr, *vrtCountStepper = nullptr,
              *hrzSpanStepper = nullptr, *vrtSpanStepper = nullptr;
  ui::Button* getBoundsBtn = nullptr;
  ui::SegmentedControl* packStyle = nullptr;
  ui::Button *drawOutline_f = nullptr, *fixedSpan_f = nullptr;
  ui::TabView* arrangeItemsTabView = nullptr;

  // ---- Level 2. ----
  ui::TextField *hrzUSize2 = nullptr, *vrtUSize2 = nullptr, *hrzGap2 = nullptr, *vrtGap2 = nullptr,
                *hrzCount2 = nullptr, *vrtCount2 = nullptr, *hrzSpan2 = nullptr, *vrtSpan2 = nullptr;
  ui::Stepper *hrzGapStepper2 = nullptr, *vrtGapStepper2 = nullptr, *hrzCountStepper2 = nullptr,
              *vrtCountStepper2 = nullptr, *hrzSpanStepper2 = nullptr, *vrtSpanStepper2 = nullptr;
  ui::SegmentedControl* packStyle2 = nullptr;
  ui::Button *drawOutline_f2 = nullptr, *fixedSpan_f2 = nullptr, *multiLayout_f = nullptr, *skewers_f = nullptr,
             *skewers_f2 = nullptr;

  // ---- Pages. ----
  ui::Label* maxPageCountLabel = nullptr;
  ui::TextField* maxPageCount = nullptr;
  ui::Stepper* maxPageCountStepper = nullptr;

  // ---- Data file. ----
  ui::Button *showPathBtn = nullptr, *selectFileBtn = nullptr;
  ui::PopUpButton* separatorKind = nullptr;
  ui::Label *dirInfo = nullptr, *fileFormatInfo = nullptr;
  ui::ComboBox* fileHistory = nullptr;

  // ---- Record list. ----
  ui::TextField* pageNum = nullptr;
  ui::Stepper* pageNumStepper = nullptr;
  ui::Button *firstRecBtn = nullptr, *prevRecBtn = nullptr, *nextRecBtn = nullptr, *lastRecBtn = nullptr;
  ui::TableView* table = nullptr;

  // ---- Options and assignment. ----
  ui::Button *dupTemplateForNullField_f = nullptr, *adjustText_f = nullptr;
  ui::Label *assignRoleLabel = nullptr, *assignInfoLabel = nullptr;
  ui::PopUpButton* assignRolePop = nullptr;
  ui::TextView* assignInfo = nullptr;
  ui::Button *setAssignBtn = nullptr, *resetAssignBtn = nullptr;

  // ---- Other. ----
  ui::Button* helpBtn = nullptr;
  bool lightColorsSaved = false;
  ui::Color lightCGColor1;   // the view's light background, saved at the first appearance change
  ui::Color lightNSColor2;   // the table's light background

 protected:
  // Builds the root view and calls buildControls; then awakeFromNib.
  virtual void loadView();
  // The page's layout: the base builds every group; pages build the groups they have.
  virtual void buildControls();
  virtual void awakeFromNib();

  // Groups of controls a page may have (identifiers are the outlet names).
  void buildArrangement(bool withLevel2);
  void buildPageCount();
  void buildDataFile();
  void buildRecordList();
  void buildOptions();
  void buildAssignment();
  void buildHelp();

  // Fields with their steppers sharing one action.
  struct PairRow {
    ui::TextField** field;
    ui::Stepper** stepper;
    const char* id;
    ui::Action action;
  };
  void buildPairs(std::initializer_list<PairRow> rows);
  // A control of type T made into the current container at the next row.
  template <class T, class... Args>
  T* place(const std::string& id, double x, double width, double height, Args&&... args);
  // Control makers into the current container (the root, or a tab while it is built).
  ui::TextField* addField(const std::string& id);
  ui::Stepper* addStepper(const std::string& id);
  ui::Button* addCheck(const std::string& id, const std::string& title);
  ui::Button* addButton(const std::string& id, const std::string& title);
  ui::Label* addLabel(const std::string& id, const std::string& text);
  ui::PopUpButton* addPopUp(const std::string& id, const std::vector<std::string>& items);
  ui::SegmentedControl* addSegments(const std::string& id);

  // A check box's action: editing ended, its state through the setter; the state.
  bool checkBoxAction(ui::Control* sender, ASErr (KumihanCtrlr::*setter)(uint8_t));
  // A field's text as UTF-8, at most maxBytes bytes cut at a whole character.
  static std::string fieldText(const ui::Control* field, size_t maxBytes = 127);

  // Showing the arrangement's parts again after a setter.
  void showLevel1Lengths();
  void showLevel2Units();
  void showLevel2Lengths(bool gaps, bool spans);
  void showCounts();

  std::unique_ptr<ui::View> root_;
  ui::View* container_ = nullptr;
  double nextY_ = 0;
  long appearanceToken_ = 0;
};
