// Headless widgets: views and controls with value, enabled and hidden state,
// items, a target/action and a frame; windows with a first responder and
// modal runs. Views are built in code; a person (or a test) drives them
// through ui::Driver, which fires the same actions a click would.
#pragma once

#include "host/sdk/AIAppTypes.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

using Rect = UIRect;

struct Range {
  size_t location = 0;
  size_t length = 0;
};

struct Color {
  double r = 0, g = 0, b = 0, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
};

// 8-bit ARGB pixels, premultiplied, alpha first.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

class Window;

class View {
 public:
  View() = default;
  explicit View(Rect frame) : frame_(frame) {}
  virtual ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Makes a child owned by this view.
  template <class T, class... Args>
  T* add(Args&&... args) {
    auto child = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = child.get();
    owned_.push_back(std::move(child));
    addSubview(raw);
    return raw;
  }
  // Attaches a view owned elsewhere (a page view put into a panel).
  void addSubview(View* view);
  void replaceSubview(View* oldView, View* newView);
  void removeFromSuperview();
  View* superview() const { return superview_; }
  const std::vector<View*>& subviews() const { return subviews_; }
  Window* window() const;

  const Rect& frame() const { return frame_; }
  void setFrame(const Rect& frame) { frame_ = frame; }
  bool isHidden() const { return hidden_; }
  void setHidden(bool hidden) { hidden_ = hidden; }
  // Hidden here or in any superview.
  bool isHiddenOrHasHiddenAncestor() const;
  const std::string& identifier() const { return identifier_; }
  void setIdentifier(std::string id) { identifier_ = std::move(id); }
  int tag() const { return tag_; }
  void setTag(int tag) { tag_ = tag; }
  bool wantsLayer() const { return wantsLayer_; }
  void setWantsLayer(bool wants) { wantsLayer_ = wants; }
  const Color& backgroundColor() const { return background_; }
  void setBackgroundColor(const Color& c) { background_ = c; }
  bool needsDisplay() const { return needsDisplay_; }
  void setNeedsDisplay(bool needs) { needsDisplay_ = needs; }

  // Depth-first search by identifier, this view included.
  View* findByIdentifier(const std::string& id);
  virtual bool acceptsFirstResponder() const { return false; }
  virtual const char* className() const { return "View"; }

 private:
  friend class Window;
  Rect frame_;
  bool hidden_ = false;
  std::string identifier_;
  int tag_ = 0;
  bool wantsLayer_ = false;
  Color background_{0.9, 0.9, 0.9, 1};
  bool needsDisplay_ = false;
  View* superview_ = nullptr;
  Window* window_ = nullptr;  // set on a window's content view only
  std::vector<View*> subviews_;
  std::vector<std::unique_ptr<View>> owned_;
};

class Control;
using Action = std::function<void(Control* sender)>;

// A control with a value, enabled state, title and a target/action.
class Control : public View {
 public:
  using View::View;
  bool isEnabled() const { return enabled_; }
  void setEnabled(bool enabled) { enabled_ = enabled; }
  const std::string& title() const { return title_; }
  virtual void setTitle(std::string title) { title_ = std::move(title); }
  virtual std::string stringValue() const { return string_; }
  virtual void setStringValue(std::string value) { string_ = std::move(value); }
  virtual double doubleValue() const;
  virtual void setDoubleValue(double value);
  long integerValue() const { return static_cast<long>(doubleValue()); }
  void setAction(Action action) { action_ = std::move(action); }
  bool hasAction() const { return static_cast<bool>(action_); }
  // Runs the action as a click would (nothing when there is none).
  void sendAction();
  const char* className() const override { return "Control"; }

 protected:
  std::string string_;

 private:
  bool enabled_ = true;
  std::string title_;
  Action action_;
};

enum class TextColor { ControlText, DisabledControlText };

// An editable or static text field. Editing begins when it becomes the
// window's first responder and ends with Return or when focus leaves; the
// action is sent on Return and when an edit that changed the text ends.
class TextField : public Control {
 public:
  using Control::Control;
  bool isEditable() const { return editable_; }
  void setEditable(bool editable) { editable_ = editable; }
  TextColor textColor() const { return textColor_; }
  void setTextColor(TextColor c) { textColor_ = c; }
  bool isBeingEdited() const { return editing_; }
  const Range& selectedRange() const { return selection_; }
  void setSelectedRange(Range r);
  // Replaces the selection of an edited field (typing, inserting a descriptor).
  void replaceSelection(const std::string& text);
  // Handler of editing commands ("insertNewline:", "cancelOperation:"); true when handled.
  void setCommandHandler(std::function<bool(TextField&, const std::string&)> h) {
    commandHandler_ = std::move(h);
  }
  bool doCommand(const std::string& command);
  void beginEditing();
  void endEditing();  // sends the action when the text changed
  bool acceptsFirstResponder() const override { return editable_ && isEnabled(); }
  const char* className() const override { return "TextField"; }

 private:
  bool editable_ = true;
  bool editing_ = false;
  bool returnPressed_ = false;
  std::string textAtBegin_;
  Range selection_;
  TextColor textColor_ = TextColor::ControlText;
  std::function<bool(TextField&, const std::string&)> commandHandler_;
};

// A static text label.
class Label : public TextField {
 public:
  Label() { setEditable(false); }
  explicit Label(std::string text) { setEditable(false); setStringValue(std::move(text)); }
  const char* className() const override { return "Label"; }
};

// Multi-line text.
class TextView : public Control {
 public:
  using Control::Control;
  const Range& selectedRange() const { return selection_; }
  void setSelectedRange(Range r);
  // Replaces the range for a user's change (the selection) with the text.
  void insertText(const std::string& text);
  void setString(std::string s) { setStringValue(std::move(s)); selection_ = {string_.size(), 0}; }
  void setTextDidChange(std::function<void(TextView&)> h) { didChange_ = std::move(h); }
  void textDidChange() { if (didChange_) didChange_(*this); }
  bool acceptsFirstResponder() const override { return isEnabled(); }
  const char* className() const override { return "TextView"; }

 private:
  Range selection_;
  std::function<void(TextView&)> didChange_;
};

class Stepper : public Control {
 public:
  using Control::Control;
  double minValue() const { return min_; }
  double maxValue() const { return max_; }
  double increment() const { return increment_; }
  void setMinValue(double v) { min_ = v; }
  void setMaxValue(double v) { max_ = v; }
  void setIncrement(double v) { increment_ = v; }
  void setAutorepeat(bool on) { autorepeat_ = on; }
  bool autorepeat() const { return autorepeat_; }
  void setValueWraps(bool on) { wraps_ = on; }
  double doubleValue() const override { return value_; }
  void setDoubleValue(double v) override { value_ = v; }
  std::string stringValue() const override;
  void setStringValue(std::string value) override;
  // One step as a click on an arrow: clamped (or wrapped) to the range.
  void step(int direction);
  const char* className() const override { return "Stepper"; }

 private:
  double min_ = 0, max_ = 59, increment_ = 1, value_ = 0;
  bool autorepeat_ = true, wraps_ = false;
};

enum class ButtonKind { Push, CheckBox, Radio, Disclosure, Toggle };

// A button; check boxes, radio buttons, disclosure and toggle buttons have a state.
class Button : public Control {
 public:
  explicit Button(ButtonKind kind = ButtonKind::Push, std::string title = {});
  ButtonKind kind() const { return kind_; }
  int state() const { return state_; }  // 0 off, 1 on
  void setState(int s) { state_ = s; }
  bool isBordered() const { return bordered_; }
  void setBordered(bool b) { bordered_ = b; }
  bool isTransparent() const { return transparent_; }
  void setTransparent(bool t) { transparent_ = t; }
  double doubleValue() const override { return state_; }
  void setDoubleValue(double v) override { state_ = v != 0 ? 1 : 0; }
  std::string stringValue() const override { return std::to_string(state_); }
  // A click: flips a check box or toggle, turns a radio button on, then the action.
  void performClick();
  const char* className() const override { return "Button"; }

 private:
  ButtonKind kind_;
  int state_ = 0;
  bool bordered_ = true, transparent_ = false;
};

// A button that is there and on.
inline bool isOn(const Button* b) { return b && b->state() == 1; }

// Common item list of pop-ups, combo boxes, radio matrices, segmented controls.
// Each item can be disabled on its own, and a menu can hold separator items
// (empty titles) that divide it into groups; a person can choose neither.
class ItemControl : public Control {
 public:
  using Control::Control;
  void addItem(std::string title) { insertItem(std::move(title), items_.size()); }
  void addItems(const std::vector<std::string>& titles);
  void addSeparatorItem();
  bool isSeparatorItem(size_t index) const { return index < states_.size() && states_[index].separator; }
  // A separator is never enabled; an index past the end is not either.
  bool isItemEnabled(size_t index) const;
  void setItemEnabled(size_t index, bool enabled);
  void insertItem(std::string title, size_t index);
  void removeItemAtIndex(size_t index);
  void removeAllItems();
  size_t numberOfItems() const { return items_.size(); }
  const std::vector<std::string>& itemTitles() const { return items_; }
  std::string itemTitleAtIndex(size_t index) const { return index < items_.size() ? items_[index] : ""; }
  bool setItemTitle(size_t index, std::string title);
  long indexOfItemWithTitle(const std::string& title) const;
  long indexOfSelectedItem() const { return selected_; }
  virtual void selectItemAtIndex(long index);
  bool selectItemWithTitle(const std::string& title);
  double doubleValue() const override { return static_cast<double>(selected_); }
  void setDoubleValue(double v) override { selectItemAtIndex(static_cast<long>(v)); }
  const char* className() const override { return "ItemControl"; }

 protected:
  struct ItemState {
    bool enabled = true;
    bool separator = false;
  };
  std::vector<std::string> items_;
  std::vector<ItemState> states_;  // one per item, in step with items_
  long selected_ = -1;
};

// Pop-up button; a pull-down keeps item 0 as its title and does not move the selection.
class PopUpButton : public ItemControl {
 public:
  explicit PopUpButton(bool pullsDown = false) : pullsDown_(pullsDown) {}
  bool pullsDown() const { return pullsDown_; }
  std::string titleOfSelectedItem() const { return itemTitleAtIndex(static_cast<size_t>(selected_)); }
  const char* className() const override { return "PopUpButton"; }

 private:
  bool pullsDown_;
};

class RadioMatrix : public ItemControl {
 public:
  long selectedRow() const { return selected_; }
  void selectCellAtRow(long row) { selectItemAtIndex(row); }
  const char* className() const override { return "RadioMatrix"; }
};

class SegmentedControl : public ItemControl {
 public:
  long selectedSegment() const { return selected_; }
  void setSelectedSegment(long s) { selectItemAtIndex(s); }
  const char* className() const override { return "SegmentedControl"; }
};

// An editable field with a list; the selected index is -1 while the text
// matches no item.
class ComboBox : public TextField {
 public:
  std::vector<std::string>& items() { return filled(); }
  const std::vector<std::string>& items() const { return filled(); }
  void addItem(std::string t) { filled().push_back(std::move(t)); }
  void insertItem(std::string t, size_t index);
  void removeItemAtIndex(size_t index);
  void removeAllItems() {
    source_ = nullptr;
    items_.clear();
  }
  size_t numberOfItems() const { return filled().size(); }
  long indexOfSelectedItem() const;
  void selectItemAtIndex(long index);
  // The list comes from `source` the first time anything asks for it (a long list, such
  // as the installed fonts, costs nothing until its menu is opened or looked in); it
  // replaces the items.
  void setItemsSource(std::function<std::vector<std::string>()> source) {
    items_.clear();
    source_ = std::move(source);
  }
  bool itemsPending() const { return source_ != nullptr; }
  // Selects an item the caller knows the list holds, without the list being made.
  void selectKnownItem(const std::string& title) { string_ = title; }
  bool completes() const { return completes_; }
  void setCompletes(bool c) { completes_ = c; }
  const char* className() const override { return "ComboBox"; }

 private:
  std::vector<std::string>& filled() const {
    if (source_) {
      auto source = std::move(source_);
      source_ = nullptr;
      items_ = source();
    }
    return items_;
  }
  mutable std::vector<std::string> items_;
  mutable std::function<std::vector<std::string>()> source_;
  bool completes_ = false;
};

struct TabItem {
  std::string identifier;
  std::string label;
  View* view = nullptr;  // owned by the tab view
};

class TabView : public Control {
 public:
  // Adds a tab and returns its (owned) view.
  View* addTab(std::string identifier, std::string label);
  const std::vector<TabItem>& tabs() const { return tabs_; }
  long indexOfSelectedTab() const { return selected_; }
  // Selects a tab: its view is shown, the others hidden, then the action.
  void selectTabAtIndex(long index);
  long indexOfTab(const std::string& labelOrId) const;
  const char* className() const override { return "TabView"; }

 private:
  std::vector<TabItem> tabs_;
  long selected_ = -1;
};

// A table of rows from a data source; selection, click, double-click and
// drag reordering with validated indexes.
class TableView : public Control {
 public:
  struct Column {
    std::string identifier;
    std::string title;
  };
  void addColumn(std::string identifier, std::string title) { columns_.push_back({std::move(identifier), std::move(title)}); }
  const std::vector<Column>& columns() const { return columns_; }
  std::function<long()> numberOfRows;
  std::function<std::string(long row, const std::string& column)> cellText;
  // Drag reordering: may rows be dropped before row `dropRow` (0..rows)? then take the drop.
  std::function<bool(const std::vector<long>& rows, long dropRow)> validateDrop;
  std::function<bool(const std::vector<long>& rows, long dropRow)> acceptDrop;
  Action doubleAction;
  std::function<void(TableView&)> selectionDidChange;
  // Drags that carry text on the pasteboard: a drag of rows from this table
  // puts writeRows(rows) there; a drop brings the pasteboard text, whether the
  // drag began in this table, and the row it is dropped above (0..rows).
  struct TextDrop {
    std::string text;
    bool fromThisTable = false;
    long row = 0;
  };
  std::function<std::string(const std::vector<long>& rows)> writeRows;
  std::function<bool(const TextDrop& drop)> validateTextDrop;
  std::function<bool(const TextDrop& drop)> acceptTextDrop;

  long rowCount() const { return numberOfRows ? numberOfRows() : 0; }
  std::string textAt(long row, const std::string& column) const;
  bool allowsMultipleSelection() const { return multiple_; }
  void setAllowsMultipleSelection(bool m) { multiple_ = m; }
  const std::vector<long>& selectedRows() const { return selectedRows_; }
  long selectedRow() const { return selectedRows_.empty() ? -1 : selectedRows_.front(); }
  long clickedRow() const { return clickedRow_; }
  // Selects rows (extending the selection when asked); out-of-range rows are ignored.
  void selectRow(long row, bool extend = false);
  void deselectAll();
  void reloadData();
  // A mouse-down on a row with a click count and the modifier flags held;
  // selects the row, then the action (1 click) or the double action (2).
  virtual void mouseDown(long row, int clickCount, ai_uint32 modifiers);
  const char* className() const override { return "TableView"; }

 private:
  std::vector<Column> columns_;
  std::vector<long> selectedRows_;
  long clickedRow_ = -1;
  bool multiple_ = false;
};

// An image view; colour swatches draw into it.
class ImageView : public Control {
 public:
  using Control::Control;
  const Image& image() const { return image_; }
  void setImage(Image image) { image_ = std::move(image); setNeedsDisplay(true); }
  const char* className() const override { return "ImageView"; }

 private:
  Image image_;
};

// A titled box grouping other views.
class Box : public View {
 public:
  using View::View;
  std::string title;
  const char* className() const override { return "Box"; }
};

// A page holder for HTML: load, back, forward, print to PDF.
class WebView : public View {
 public:
  // Loads a URL (file URLs are read from disk); false when it cannot be read.
  bool loadURL(const std::string& url);
  void loadHTMLString(std::string html, std::string baseURL);
  bool canGoBack() const { return index_ > 0; }
  bool canGoForward() const { return index_ + 1 < static_cast<long>(history_.size()); }
  bool goBack();
  bool goForward();
  std::string currentURL() const;
  const std::string& html() const { return html_; }
  // Writes the page as PDF (its text, tags removed, on A4 portrait pages).
  ASErr printToPDF(const std::string& pdfPath) const;
  // Prints as the print panel would: a PDF in the host's print folder; its path in `printed`.
  ASErr print(std::string* printed = nullptr) const;
  std::function<void(WebView&)> didFinishLoad;
  const char* className() const override { return "WebView"; }

 private:
  bool show(long index);
  std::vector<std::string> history_;
  long index_ = -1;
  std::string html_;
};

// Modal results.
inline constexpr int kModalResponseOK = 0;
inline constexpr int kModalResponseCancel = 1;
inline constexpr int kModalResponseAbort = -1000;  // nobody answered the modal run

class Window {
 public:
  explicit Window(Rect frame = {0, 0, 400, 300}, std::string title = {});
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  View* contentView() const { return content_.get(); }
  const std::string& title() const { return title_; }
  void setTitle(std::string t) { title_ = std::move(t); }
  const Rect& frame() const { return frame_; }
  void setFrame(const Rect& f) { frame_ = f; }
  bool isVisible() const { return visible_; }
  void setVisible(bool v) { visible_ = v; }
  void close() { visible_ = false; }

  View* firstResponder() const { return firstResponder_; }
  // Ends the current edit (its action fires) and focuses `view` (null clears it).
  bool makeFirstResponder(View* view);
  // Ends any edit in the window: the first responder resigns.
  void endEditing() { makeFirstResponder(nullptr); }
  void recalculateKeyViewLoop() { ++keyLoopRebuilds_; }
  int keyLoopRebuilds() const { return keyLoopRebuilds_; }

  // Modal run: the responder drives the window until stopModal is called.
  int runModal();
  void stopModal(int code);
  bool isModal() const { return modal_; }
  // Forget a first responder that is going away.
  void viewWillBeRemoved(View* view);

 private:
  std::unique_ptr<View> content_;
  std::string title_;
  Rect frame_;
  bool visible_ = false;
  View* firstResponder_ = nullptr;
  int keyLoopRebuilds_ = 0;
  bool modal_ = false;
  bool stopped_ = false;
  int result_ = kModalResponseAbort;
};

// The system's notifications by name (the appearance change among them).
class NotificationCenter {
 public:
  using Observer = std::function<void(const std::string& name)>;
  static NotificationCenter& shared();
  // Returns a token for removeObserver.
  long addObserver(const std::string& name, Observer observer);
  void removeObserver(long token);
  void post(const std::string& name);
  size_t observerCount() const { return observers_.size(); }

 private:
  struct Entry {
    long token;
    std::string name;
    Observer observer;
  };
  std::vector<Entry> observers_;
  long next_ = 1;
};

inline constexpr const char* kAppearanceChangedNotification = "AppleInterfaceThemeChangedNotification";

// Where printed pages go (the host sets it).
void setPrintFolder(const std::string& folder);
const std::string& printFolder();

// Windows shown now, newest last (modal windows and panel windows).
std::vector<Window*>& openWindows();
// The window of a modal run in progress, or null.
Window* currentModalWindow();

}  // namespace ui
