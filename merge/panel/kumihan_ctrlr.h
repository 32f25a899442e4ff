// KumihanCtrlr: the controller of the data-merge panel and the base of the four
// mode controllers (serial, record layout, scattered records, free import). It
// owns the mode's page view, shares the one data-merge panel and its flyout with
// every mode, holds the arrangement record, the batch record and the list of
// recent data files, and offers the virtual operations the pages, the dialogs
// and the plug-in call. The mode controllers override what their mode does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "host/sdk/AIPanel.h"
#include "merge/engine/batch_info.h"
#include "merge/engine/batch_run.h"
#include "merge/engine/engine_records.h"
#include "merge/engine/merge_request.h"
#include "host/sdk/AIUnicodeString.h"
#include "shell/controllers.h"
#include "shell/menus.h"  // KumihanMenuItemStr: the mode names of titles and undo entries

class BarcodeQUOX5_KumihanViewController;

namespace quox {
// Limits of the arrangement fields (points and counts).
constexpr double kArrangeLengthMax = 16383;
constexpr long kArrangeCountMax = 32767;
// The page maximum of a run: 1000 on hosts of major version 22 and later, else 100.
constexpr long kMaxPageCountNew = 1000;
constexpr long kMaxPageCountOld = 100;
constexpr int32_t kMaxPageCountHostVersion = 22;
// The data-file history keeps at most this many entries.
constexpr short kFileHistoryLimit = 32;
// The run's data file was not chosen yet (syncroUIReady's answer, not an error for refreshes).
constexpr ASErr kNoDataFileErr = MakeFourCC("!rDB");
constexpr ASErr kCancelErr = MakeFourCC("Cncl");
// The history sections of the modes that read data files.
constexpr char kHistorySectionLay[] = "BCZDialog_Lay";
constexpr char kHistorySectionPage[] = "BCZDialog_Page";
constexpr char kHistorySectionOneByOne[] = "BCZDialog_OneByOne";
struct ArrangeAxis;
}  // namespace quox

class KumihanCtrlr : public QUOX4PanelCtrlr {
 public:
  KumihanCtrlr();
  ~KumihanCtrlr() override;

  // ---- The virtual operations, in slot order, with the base behaviour. ----
  // Slot 1, insertUserPresetMenuItems, is QUOX4PanelCtrlr's and nobody overrides it.
  // Loads a preset into the arrangement (the preset controller's load).
  void callbackLoadPresetData(ai_int16 index) override;
  // Prepare the mode's data source before a run and restore it after.
  virtual ASErr preProcess(uint8_t justLook_f);  // 0
  virtual void postProcess();                    // nothing
  // One run: 0 one record, 1 one page, 2 adding pages, 3 all pages.
  virtual ASErr generateObject(ai_int16 kind);  // 0
  virtual bool checkReadyDBFile();              // true
  virtual ASErr set_stopRecNum_f(uint8_t on);   // 0
  virtual ASErr set_stopRecNum(long& recNum);   // 0
  virtual ASErr set_totalCount(long& count);    // 0
  virtual ASErr set_resetStartRecNum_f(uint8_t on);
  virtual ASErr set_remainAssign_f(uint8_t on);
  virtual ASErr set_separatorKind(ai_int16 kind);
  virtual ASErr set_adjustText_f(uint8_t on);
  // Loads record recNo into the page's list; end set when the last one is shown.
  virtual ASErr updateThePanelTable(long& recNo, uint8_t& end);
  // Makes history entry `index` (or, with -1, a newly chosen file) the data file and
  // shows its first record; copies its path into `pathOut` (1024 bytes); true when
  // the page is to show that path.
  virtual bool updateImportFile(ai_int16 index, char* pathOut, uint8_t fullPath_f, uint8_t retry_f);
  // Sends the history to the page.
  virtual void updateFilePaths(uint8_t updateRecord);
  virtual ASErr set_rowCount(long& count);
  virtual void setAssignA(long fieldIndex, ai_int16 uiIndex, uint8_t adjust_f, uint8_t dup_f);
  virtual void setAssignB(char* value, ai_int16 kind, uint8_t flag);
  // Base: removes the outline guide, so that a mode without one leaves none behind.
  ASErr sendParamsToUI(bool updateGuide) override;
  // Refreshes the page's assignment display from the selection; '!rDB' without a data file.
  virtual ASErr syncroUIReady();
  virtual ASErr redrawAssignState();
  virtual ai_int16 getAssignRole(ai_int16 uiIndex);
  virtual ai_int16 getAssignRoleUIIndex(ai_int16 role);
  virtual bool updateImportFile(ai_int16 index);
  virtual void set_modeSW(ai_int16 sw);
  ASErr readDBRecordsInTheList() override;

  // ---- Panel. ----
  void startupPanel(uint8_t resizable_f, uint8_t presets_f);
  // The flyout and visibility callbacks of the shared panel.
  static void _panelFlyoutMenuProc(AIPanelRef panel, ai_uint32 itemId);
  static void _panelVisibilityChangedNotifyProc(AIPanelRef panel, AIBoolean shown);
  // The flyout item as chosen (what the callback does for the current controller).
  void flyoutChosen(ai_uint32 itemId);

  // ---- Refreshes called by the plug-in. ----
  // 0 at once while a run is under way or in mode 3; '!rDB' counts as 0.
  ASErr SendAssignInfo(bool force = false) override;
  ASErr UpdateLiveKHGuide() override;
  ASErr drawOutlineGuide(uint8_t alert_f);

  // ---- Arrangement setters (lengths typed, evaluated in ruler units). ----
  ASErr set_hrzUSize(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_vrtUSize(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_hrzGap(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_vrtGap(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_hrzSpan(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_vrtSpan(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_hrzCount(long& count);
  ASErr set_vrtCount(long& count);
  ASErr set_hrzGap2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_vrtGap2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_hrzSpan2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_vrtSpan2(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted);
  ASErr set_hrzCount2(long& count);
  ASErr set_vrtCount2(long& count);
  ASErr set_maxPageCount(long& count);
  ASErr set_packStyle(ai_int16 style);
  ASErr set_packStyle2(ai_int16 style);
  ASErr set_drawOutline_f(uint8_t on);
  ASErr set_fixedSpan_f(uint8_t on);
  ASErr set_fixedSpan_f2(uint8_t on);
  ASErr set_multiLayout_f(uint8_t on);
  ASErr set_skewers_f(uint8_t on);
  ASErr set_pageNum(long& recNo);
  ASErr set_dupTemplateForNullField_f(uint8_t on);
  // The cell size from the selected art's bounds.
  ASErr set_objectSize();
  // The page maximum the host allows (1000 or 100).
  static long maxPageCountLimit();

  // "文字コード: " and the data file's encoding (unless noFile); into a buffer of
  // size bytes cut at a whole character, nothing for a null buffer.
  void getFileInfo(char* out, size_t size, uint8_t noFile_f) const;
  std::string getFileInfo(bool noFile) const;

  // ---- Runs and confirmations (kumihan_runs.cpp). ----
  ASErr GoKumihan(ai_int16 kind, uint8_t print_f, int16_t* maxPageCountRef, uint8_t restore_f);
  ASErr GoMatrixDup();
  // The run of `form` in `mode` as the page shows it (`requestFromPage`) carried out by
  // the engine: its result kept in `lastRun`, the run record as the run left it; its status.
  ASErr runRequest(quox::MergeMode mode, quox::MergeForm form);
  ASErr confirmBatch(uint8_t print_f);
  ASErr confirmAddingArtboard();
  ASErr checkSelectedObject();
  ASErr showArtboardName();
  ASErr getArtboardName(char* out, long size);

  // ---- Data-file history (newest first). ----
  void getTextFilePathPreference(const char* section);
  void putTextFilePathPreference(const char* section) const;
  void addPathNameToPopList(const char* path, uint8_t dedupe_f, short limit);
  bool deleteSamePathNameFromPopList(const char* path);
  void removePathNameAtIndex(int index);
  void removePathNameAtSelectedIndex(int index);
  // Entry 0 made the data file (out: its path, size bytes); 0, or -1 for an empty entry.
  ASErr readLastDBFile(char* out, size_t size = 1024);
  const std::vector<std::string>& fileHistory() const { return history; }

  // ---- Choosing the data file (the modes that read one share these steps). ----
  // Reads the first record of the data file now in the global block; its status.
  using RecordLoader = std::function<ASErr()>;
  // The file chooser with `title`: the path becomes the data file, enters the
  // history with the duplicate test, its encoding is found and `load` runs (a null
  // loader reads nothing). A cancel is silent; other failures are reported. true
  // when the file loaded.
  bool chooseNewDataFile(const char* title, const RecordLoader& load);
  // History entry `index` made the data file and loaded; on success it moves to the
  // top. A file that cannot be opened (moved, deleted, not a regular file) is, with
  // retry_f, looked for with the chooser ("指定のファイルはどこにありますか。"): the
  // file picked replaces the entry at the top; a cancel, or with no retry, drops the
  // entry. On a final failure the data-file path is emptied and the status returned.
  ASErr openHistoryDataFile(int index, bool retry_f, const RecordLoader& load);
  // The data-file fields of the global block for a newly chosen path (record 1,
  // encoding detected). The detection's status ('!eOF' counts as 0).
  ASErr resetDataFile(const std::string& path);

  BarcodeQUOX5_KumihanViewController* pageView() const { return page_.get(); }
  // The arrangement record of modes 0 and 1 (null in modes 2 and 3).
  quox::_Params_Lay_* arrangement() const { return lay; }

  quox::_Params_Lay_* lay = nullptr;
  quox::_BatchData_ data;
  // What the latest run did (records and pages placed, the record after the last one,
  // whether records are left, what a batch wrote and could not write), taken before
  // the record list moves back onto the file's last record at the end of the data.
  quox::MergeResult lastRun;
  std::vector<std::string> history;

  // Shows a run's failure with what it is about: the files a batch could not write
  // or would have written over an input, the data file the records come from.
  void reportRunError(ASErr status) const;

 protected:
  // The mode constructor's step: the page takes this controller and builds its controls.
  void attachPage(std::unique_ptr<BarcodeQUOX5_KumihanViewController> page);
  // Allocates the arrangement under a block name, publishes it as currentKHParams
  // and the preset record, names its preset files and fills it through `fill` (last
  // settings or defaults; the record layout's by default). -108 when no block can be had.
  using ArrangementFiller = ASErr (*)(quox::_Params_Lay_* record, QuoxGlobals& g);
  ASErr setupArrangement(const char* blockName, const char* presetFile, const char* oldPresetFile,
                         ArrangementFiller fill = nullptr);
  // Writes the arrangement as the last settings and frees its block.
  void releaseArrangement();

 private:
  // Level-1 rules for one direction and the level-2 rule.
  void _calcArrangeHrz2();
  void _calcArrangeVrt2();
  ASErr evaluateLength(const ai::UnicodeString& text, ai_int16 precision, ai::UnicodeString& formatted, double min,
                       double& value);
  enum class Direction { Horizontal, Vertical };
  ASErr setLevel1Length(Direction d, double quox::ArrangeAxis::*length, double min, bool locked,
                        void (*rule)(quox::ArrangeAxis&), const ai::UnicodeString& text, ai_int16 precision,
                        ai::UnicodeString& formatted);
  // Preset load, refresh and guide: shared by the flyout and the preset controller.
  void loadPresetAndRefresh(ai_int16 index, bool stopOnFailure);

  std::unique_ptr<BarcodeQUOX5_KumihanViewController> page_;
  void* layBlock_ = nullptr;
  // Set while the page is refreshed right after a search of every group found no
  // outline guide: redrawing a guide that is switched off then has nothing to remove.
  bool guideAbsent_ = false;
};

// The controller the panel callbacks reach (set by startupPanel).
extern KumihanCtrlr* gKhCtrlr;

// Pure arithmetic of one direction of the arrangement: the rules applied after a
// change of unit, span or count at level 1, and the level-2 rule.
namespace quox {
struct ArrangeAxis {
  double u = 0, g = 0, s = 0;
  long n = 1;
  bool fixedSpan = false;
};
struct ArrangeAxis2 {
  double G = 0, S = 0;
  long N = 1;
  bool fixedSpan = false;
};
void arrangeNewUnit(ArrangeAxis& a);
void arrangeNewSpan(ArrangeAxis& a);
void arrangeNewCount(ArrangeAxis& a);
void arrangeNewGap(ArrangeAxis& a);
void arrangeLevel2(double s, ArrangeAxis2& b);
}  // namespace quox
