// User-interface helpers shared by the panel pages, panels and dialogs:
// steppers and fields, code-descriptor insertion, attaching a page view to a
// host panel, panel placement, display scaling, paths, copying, modifier keys
// and the dark appearance; the table view that reports Option-clicks and the
// colour swatch view.
#pragma once

#include <string>
#include <vector>

#include "foundation/barcode_records.h"
#include "host/sdk/AIAppTypes.h"
#include "host/sdk/AIColor.h"
#include "host/sdk/AIFilePath.h"
#include "host/sdk/AIUnicodeString.h"
#include "host/sdk/UIWidgets.h"

// Control-code descriptors by the control character they name ("<NUL>" .. "<US>",
// then "<DEL>"); an index of 32 or more gives "<DEL>".
extern const char* const CtrlCodeDescriptor_ZLMUIUtils[33];
// Code 128 function descriptors; an index of 7 or more gives "<FNC 4>".
extern const char* const FuncCodeDescriptor_ZLMUIUtils[8];

// Panel view width over the panel width the host reports (1.0 before host 23).
extern double gDisplayScaling;
// Cascading offset of the next default panel position.
extern ai_int32 gPanelPosOffset;

// The helpers a page or dialog calls; a null control is skipped.
class QUOX5_ZLMUIUtils {
 public:
  static bool isDarkMode();
  static std::string getThisPluginPanelNSBundleIdentifier();
  static std::string getThisPluginPanelNSBundleIdentifier(SPPluginRef plugin);

  static void validateStepper(ui::Stepper* stepper, double min, double max, double inc);
  static void updateIncrementStepper(ui::Stepper* stepper, ai_int16 docRulerUnits);
  static void storeLongValue(long value, ui::Control* field, ui::Stepper* stepper);
  static void storeLongValue2(long value, ui::TextView* view, ui::Stepper* stepper);
  static void storeNoUintsValue(double value, ui::Control* field, ui::Stepper* stepper);
  static void storeValueWithDocRulerUnits(double points, ai_int16 precision, ui::Control* field,
                                          ui::Stepper* stepper);
  static void storeAIUnicodeString(const ai::UnicodeString& text, ui::Control* field, ui::Stepper* stepper);

  static void insertCtrlCodeIndex(int index, ui::TextField* field);
  static void insertCtrlCodeIndex(int index, ui::TextView* view);
  static void insertFuncCodeIndex(int index, ui::TextField* field);
  static void insertFuncCodeIndex(int index, ui::TextView* view);
  static void insertFuncCodeSubIndex(int index, ui::TextField* field1, ui::TextField* field2);
  static void setEnabledLabel(ui::TextField* label, bool enabled);
  static void updateComboBoxItemTitle(ui::ComboBox* box, long index, const std::string& title);
  static void updatePopUpButtonItemTitle(ui::PopUpButton* button, long index, const std::string& title);

  // The font combo boxes' list, sorted: per host font whose full name and
  // information the host gives, its full name, "◆" when the information's flag
  // is clear, then the format suffix. Empty when the host cannot count its fonts.
  static std::vector<std::string> createFontListArray();
  // Selects the record's font (its display name, marked as the list marks it).
  static void comboBoxSelectFont(ui::ComboBox* box, const quox::_OCRFontInfo_* font);

  static AISize attachTheView(ui::View* view, AIPanelRef panel);
  static AISize replaceTheOldView(ui::View* oldView, ui::View* newView, AIPanelRef panel);
  static void recalculateKeyViewLoopOfThePanel(AIPanelRef panel);
  static AIPoint getLocationOfPanel(AIPanelRef panel, AIPanelRef sidePanel);
  static AIPoint getScreenCenterOfPanel(AIPanelRef panel);

  // Expands a leading "~/" in place (at most size-1 bytes); true when the path is absolute.
  static bool readyAbsoluteFilePath(char* path, size_t size);
  // folder + relative, resolved; "~" as the first byte when it cannot be resolved.
  static void absoluteFilePath(char* out, size_t outSize, const char* relative, const char* folder);
  static bool copySrcFile(const ai::FilePath& source, const ai::FilePath& target);
};

// The same helpers for plain functions and controller classes.
class cZLMUIUtils {
 public:
  static bool isDarkMode() { return QUOX5_ZLMUIUtils::isDarkMode(); }
  static AISize attachTheView(ui::View* view, AIPanelRef panel) { return QUOX5_ZLMUIUtils::attachTheView(view, panel); }
  static AIPoint getLocationOfPanel(AIPanelRef panel, AIPanelRef side) {
    return QUOX5_ZLMUIUtils::getLocationOfPanel(panel, side);
  }
  static AIPoint getScreenCenterOfPanel(AIPanelRef panel) { return QUOX5_ZLMUIUtils::getScreenCenterOfPanel(panel); }
  static void recalculateKeyViewLoopOfThePanel(AIPanelRef panel) {
    QUOX5_ZLMUIUtils::recalculateKeyViewLoopOfThePanel(panel);
  }
  static bool readyAbsoluteFilePath(char* path, size_t size = 1024) {
    return QUOX5_ZLMUIUtils::readyAbsoluteFilePath(path, size);
  }
  static void absoluteFilePathFromRelativeFilePathAndCurrentDirPath(char* out, const char* relative,
                                                                    const char* folder, size_t outSize = 1024) {
    QUOX5_ZLMUIUtils::absoluteFilePath(out, outSize, relative, folder);
  }
  static bool copySrcFileToDstFile(ai::FilePath source, ai::FilePath target) {
    return QUOX5_ZLMUIUtils::copySrcFile(source, target);
  }
  static bool isCommandKeyPressed();
  static bool isOptionKeyPressed();
  static bool isShiftKeyPressed();
  static ASErr setupDisplayScaling(AIPanelRef panel, bool resizable);
  static ASErr Move(AIPanelRef panel, const AIPoint& where);
};

// A table view whose delegate hears of Option-clicks (the preset dialog).
class ZoLMQX5TableView;
class ZoLMQX5TableViewDelegate {
 public:
  virtual ~ZoLMQX5TableViewDelegate() = default;
  virtual void tableViewDidOptionClick(ZoLMQX5TableView* table) = 0;
};

class ZoLMQX5TableView : public ui::TableView {
 public:
  ZoLMQX5TableViewDelegate* delegate = nullptr;
  void mouseDown(long row, int clickCount, ai_uint32 modifiers) override;
  const char* className() const override { return "ZoLMQX5TableView"; }
};

// The colour well of a barcode page: shows a colour as a swatch image, framed
// black when enabled and grey when not.
class ZoLMQUOX5ColorImageView : public ui::ImageView {
 public:
  // Draws the colour as a swatch of the frame's size less 2 in each direction;
  // a failing host call ends the update and is returned.
  ASErr displayAIColor(const AIColor& color);
  ui::Color frameColor() const;
  const char* className() const override { return "ZoLMQUOX5ColorImageView"; }
};
