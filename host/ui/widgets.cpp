// Headless views, controls and windows.
#include "host/sdk/UIWidgets.h"

#include "host/ui/responder.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace ui {

// ---- View ----

View::~View() {
  if (window_) window_->viewWillBeRemoved(this);
  if (superview_) removeFromSuperview();  // while the children still lead up to the window
  for (View* v : subviews_) v->superview_ = nullptr;
  subviews_.clear();
}

void View::addSubview(View* view) {
  if (!view || view == this) return;
  if (view->superview_) view->removeFromSuperview();
  view->superview_ = this;
  subviews_.push_back(view);
}

void View::replaceSubview(View* oldView, View* newView) {
  auto it = std::find(subviews_.begin(), subviews_.end(), oldView);
  if (it == subviews_.end() || !newView) {
    addSubview(newView);
    return;
  }
  if (newView->superview_) newView->removeFromSuperview();
  it = std::find(subviews_.begin(), subviews_.end(), oldView);
  Window* w = window();
  if (w) w->viewWillBeRemoved(oldView);
  oldView->superview_ = nullptr;
  *it = newView;
  newView->superview_ = this;
}

void View::removeFromSuperview() {
  if (!superview_) return;
  if (Window* w = window()) w->viewWillBeRemoved(this);
  auto& siblings = superview_->subviews_;
  siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  superview_ = nullptr;
}

Window* View::window() const {
  const View* v = this;
  while (v->superview_) v = v->superview_;
  return v->window_;
}

bool View::isHiddenOrHasHiddenAncestor() const {
  for (const View* v = this; v; v = v->superview_)
    if (v->hidden_) return true;
  return false;
}

View* View::findByIdentifier(const std::string& id) {
  if (identifier_ == id) return this;
  for (View* v : subviews_)
    if (View* found = v->findByIdentifier(id)) return found;
  return nullptr;
}

// ---- Control ----

// Text that is no finite number ("nan", "inf", "1e999") reads as 0, as any other
// text that is no number does.
double Control::doubleValue() const {
  const double v = std::strtod(stringValue().c_str(), nullptr);
  return std::isfinite(v) ? v : 0;
}

void Control::setDoubleValue(double value) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", value);
  setStringValue(buf);
}

void Control::sendAction() {
  if (action_) {
    Action a = action_;  // the action may replace itself
    a(this);
  }
}

// ---- TextField ----

void TextField::setSelectedRange(Range r) {
  r.location = std::min(r.location, string_.size());
  r.length = std::min(r.length, string_.size() - r.location);
  selection_ = r;
}

void TextField::replaceSelection(const std::string& text) {
  setSelectedRange(selection_);
  string_.replace(selection_.location, selection_.length, text);
  selection_ = {selection_.location + text.size(), 0};
}

bool TextField::doCommand(const std::string& command) {
  if (commandHandler_ && commandHandler_(*this, command)) return true;
  if (command == "insertNewline:") {
    // Return applies the entry: the action fires even when the text did not change.
    if (Window* w = window(); w && w->firstResponder() == this) {
      returnPressed_ = true;
      w->makeFirstResponder(nullptr);
    } else {
      sendAction();
    }
    return true;
  }
  return false;
}

void TextField::beginEditing() {
  editing_ = true;
  textAtBegin_ = string_;
  selection_ = {0, string_.size()};
}

void TextField::endEditing() {
  if (!editing_) return;
  editing_ = false;
  bool apply = returnPressed_ || string_ != textAtBegin_;
  returnPressed_ = false;
  if (apply) sendAction();
}

// ---- TextView ----

void TextView::setSelectedRange(Range r) {
  r.location = std::min(r.location, string_.size());
  r.length = std::min(r.length, string_.size() - r.location);
  selection_ = r;
}

void TextView::insertText(const std::string& text) {
  setSelectedRange(selection_);
  string_.replace(selection_.location, selection_.length, text);
  selection_ = {selection_.location + text.size(), 0};
  textDidChange();
}

// ---- Stepper ----

std::string Stepper::stringValue() const {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.17g", value_);
  return buf;
}

void Stepper::setStringValue(std::string value) {
  // A plain decimal, as the pages write their numbers, is read as the C library reads it
  // (the nearest double either way) without its general parser; anything else goes to it.
  double v = 0;
  const char* first = value.data();
  const char* last = first + value.size();
  const bool plain = !value.empty() && value.size() < 40 &&
                     std::all_of(first + (*first == '-'), last, [](char c) { return (c >= '0' && c <= '9') || c == '.'; }) &&
                     std::count(first, last, '.') <= 1 && std::any_of(first, last, [](char c) { return c >= '0' && c <= '9'; });
  if (!plain || std::from_chars(first, last, v).ptr != last) v = std::strtod(value.c_str(), nullptr);
  if (std::isfinite(v)) value_ = v;  // a stepper never holds NaN or infinity
}

void Stepper::step(int direction) {
  double v = value_ + direction * increment_;
  if (v > max_) v = wraps_ ? min_ : max_;
  if (v < min_) v = wraps_ ? max_ : min_;
  value_ = v;
  sendAction();
}

// ---- Button ----

Button::Button(ButtonKind kind, std::string title) : kind_(kind) { setTitle(std::move(title)); }

void Button::performClick() {
  switch (kind_) {
    case ButtonKind::CheckBox:
    case ButtonKind::Toggle:
    case ButtonKind::Disclosure: state_ = state_ ? 0 : 1; break;
    case ButtonKind::Radio: state_ = 1; break;
    case ButtonKind::Push: break;
  }
  sendAction();
}

// ---- ItemControl ----

void ItemControl::addItems(const std::vector<std::string>& titles) {
  for (const auto& t : titles) addItem(t);
}

void ItemControl::addSeparatorItem() {
  addItem({});
  states_.back() = {false, true};
}

bool ItemControl::isItemEnabled(size_t index) const {
  return index < states_.size() && states_[index].enabled && !states_[index].separator;
}

void ItemControl::setItemEnabled(size_t index, bool enabled) {
  if (index < states_.size() && !states_[index].separator) states_[index].enabled = enabled;
}

void ItemControl::insertItem(std::string title, size_t index) {
  index = std::min(index, items_.size());
  items_.insert(items_.begin() + static_cast<long>(index), std::move(title));
  states_.insert(states_.begin() + static_cast<long>(index), ItemState{});
  if (selected_ >= static_cast<long>(index)) ++selected_;
}

void ItemControl::removeItemAtIndex(size_t index) {
  if (index >= items_.size()) return;
  items_.erase(items_.begin() + static_cast<long>(index));
  states_.erase(states_.begin() + static_cast<long>(index));
  if (selected_ == static_cast<long>(index)) selected_ = items_.empty() ? -1 : 0;
  else if (selected_ > static_cast<long>(index)) --selected_;
}

void ItemControl::removeAllItems() {
  items_.clear();
  states_.clear();
  selected_ = -1;
}

bool ItemControl::setItemTitle(size_t index, std::string title) {
  if (index >= items_.size()) return false;
  items_[index] = std::move(title);
  return true;
}

long ItemControl::indexOfItemWithTitle(const std::string& title) const {
  auto it = std::find(items_.begin(), items_.end(), title);
  return it == items_.end() ? -1 : static_cast<long>(it - items_.begin());
}

void ItemControl::selectItemAtIndex(long index) {
  selected_ = (index >= 0 && index < static_cast<long>(items_.size())) ? index : -1;
}

bool ItemControl::selectItemWithTitle(const std::string& title) {
  long i = indexOfItemWithTitle(title);
  if (i < 0) return false;
  selectItemAtIndex(i);
  return true;
}

// ---- ComboBox ----

void ComboBox::insertItem(std::string t, size_t index) {
  std::vector<std::string>& items = filled();
  index = std::min(index, items.size());
  items.insert(items.begin() + static_cast<long>(index), std::move(t));
}

void ComboBox::removeItemAtIndex(size_t index) {
  std::vector<std::string>& items = filled();
  if (index < items.size()) items.erase(items.begin() + static_cast<long>(index));
}

long ComboBox::indexOfSelectedItem() const {
  const std::vector<std::string>& items = filled();
  auto it = std::find(items.begin(), items.end(), string_);
  return it == items.end() ? -1 : static_cast<long>(it - items.begin());
}

void ComboBox::selectItemAtIndex(long index) {
  const std::vector<std::string>& items = filled();
  if (index >= 0 && index < static_cast<long>(items.size())) string_ = items[static_cast<size_t>(index)];
}

// ---- TabView ----

View* TabView::addTab(std::string identifier, std::string label) {
  View* v = add<View>(frame());
  v->setIdentifier(identifier);
  tabs_.push_back({std::move(identifier), std::move(label), v});
  if (selected_ < 0) selected_ = 0;
  v->setHidden(tabs_.size() > 1);
  return v;
}

void TabView::selectTabAtIndex(long index) {
  if (index < 0 || index >= static_cast<long>(tabs_.size())) return;
  selected_ = index;
  for (size_t i = 0; i < tabs_.size(); ++i) tabs_[i].view->setHidden(static_cast<long>(i) != index);
  sendAction();
}

long TabView::indexOfTab(const std::string& labelOrId) const {
  for (size_t i = 0; i < tabs_.size(); ++i)
    if (tabs_[i].label == labelOrId || tabs_[i].identifier == labelOrId) return static_cast<long>(i);
  return -1;
}

// ---- TableView ----

std::string TableView::textAt(long row, const std::string& column) const {
  if (!cellText || row < 0 || row >= rowCount()) return {};
  return cellText(row, column);
}

void TableView::selectRow(long row, bool extend) {
  if (row < 0 || row >= rowCount()) return;
  if (!extend || !multiple_) selectedRows_.clear();
  if (std::find(selectedRows_.begin(), selectedRows_.end(), row) == selectedRows_.end()) {
    selectedRows_.push_back(row);
    std::sort(selectedRows_.begin(), selectedRows_.end());
  }
  if (selectionDidChange) selectionDidChange(*this);
}

void TableView::deselectAll() {
  selectedRows_.clear();
  if (selectionDidChange) selectionDidChange(*this);
}

void TableView::reloadData() {
  long rows = rowCount();
  std::erase_if(selectedRows_, [rows](long r) { return r >= rows; });
}

void TableView::mouseDown(long row, int clickCount, ai_uint32 modifiers) {
  bool extend = (modifiers & (kModifierCommand | kModifierShift)) != 0;
  clickedRow_ = row;
  selectRow(row, extend);
  if (clickCount >= 2) {
    if (doubleAction) doubleAction(this);
  } else {
    sendAction();
  }
}

// ---- NotificationCenter ----

NotificationCenter& NotificationCenter::shared() {
  static NotificationCenter center;
  return center;
}

long NotificationCenter::addObserver(const std::string& name, Observer observer) {
  observers_.push_back({next_, name, std::move(observer)});
  return next_++;
}

void NotificationCenter::removeObserver(long token) {
  std::erase_if(observers_, [token](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const std::string& name) {
  // Observers may remove themselves while they are told.
  std::vector<Entry> now = observers_;
  for (const Entry& e : now) {
    bool still = std::any_of(observers_.begin(), observers_.end(), [&](const Entry& o) { return o.token == e.token; });
    if (still && e.name == name) e.observer(name);
  }
}

// ---- Window ----

std::vector<Window*>& openWindows() {
  static std::vector<Window*> windows;
  return windows;
}

namespace {
std::vector<Window*>& modalStack() {
  static std::vector<Window*> stack;
  return stack;
}
}  // namespace

Window* currentModalWindow() { return modalStack().empty() ? nullptr : modalStack().back(); }

Window::Window(Rect frame, std::string title)
    : content_(std::make_unique<View>(Rect{0, 0, frame.width, frame.height})), title_(std::move(title)), frame_(frame) {
  content_->window_ = this;
  openWindows().push_back(this);
}

Window::~Window() {
  firstResponder_ = nullptr;
  auto& ws = openWindows();
  ws.erase(std::remove(ws.begin(), ws.end(), this), ws.end());
  auto& ms = modalStack();
  ms.erase(std::remove(ms.begin(), ms.end(), this), ms.end());
  content_->window_ = nullptr;
}

void Window::viewWillBeRemoved(View* view) {
  for (View* v = firstResponder_; v; v = v->superview()) {
    if (v == view) {
      if (auto* f = dynamic_cast<TextField*>(firstResponder_)) f->endEditing();
      firstResponder_ = nullptr;
      return;
    }
  }
}

bool Window::makeFirstResponder(View* view) {
  if (view == firstResponder_) return true;
  if (view && (!view->acceptsFirstResponder() || view->window() != this)) return false;
  View* old = firstResponder_;
  firstResponder_ = nullptr;
  if (auto* f = dynamic_cast<TextField*>(old)) f->endEditing();  // may run actions
  firstResponder_ = view;
  if (auto* f = dynamic_cast<TextField*>(view)) f->beginEditing();
  return true;
}

int Window::runModal() {
  modal_ = true;
  stopped_ = false;
  result_ = kModalResponseAbort;
  visible_ = true;
  modalStack().push_back(this);
  responder().runModal(*this);
  auto& ms = modalStack();
  ms.erase(std::remove(ms.begin(), ms.end(), this), ms.end());
  modal_ = false;
  return result_;
}

void Window::stopModal(int code) {
  if (!modal_ || stopped_) return;
  stopped_ = true;
  result_ = code;
  modal_ = false;  // the driver sees the run ended
}

}  // namespace ui
