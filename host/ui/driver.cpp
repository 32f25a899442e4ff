// The widget driver.
#include "host/ui/driver.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace ui {

namespace {
ai_uint32 gModifiers = 0;

Outcome usable(View* v) {
  if (!v) return Outcome::fail("no such control");
  if (v->isHiddenOrHasHiddenAncestor()) return Outcome::fail("control '" + v->identifier() + "' is hidden");
  if (auto* c = dynamic_cast<Control*>(v); c && !c->isEnabled())
    return Outcome::fail("control '" + v->identifier() + "' is disabled");
  return {};
}

Outcome wrongKind(View* v, const char* what) {
  return Outcome::fail("control '" + v->identifier() + "' (" + v->className() + ") cannot be " + what);
}

bool parseIndex(const std::string& item, long& index) {
  if (item.size() < 2 || item[0] != '#') return false;
  char* end = nullptr;
  index = std::strtol(item.c_str() + 1, &end, 10);
  return end && *end == '\0';
}

long itemIndex(const std::vector<std::string>& items, const std::string& item) {
  long index = -1;
  if (parseIndex(item, index)) return index >= 0 && index < static_cast<long>(items.size()) ? index : -1;
  auto it = std::find(items.begin(), items.end(), item);
  return it == items.end() ? -1 : static_cast<long>(it - items.begin());
}

Outcome noItem(View* v, const std::string& item) {
  return Outcome::fail("control '" + v->identifier() + "' has no item '" + item + "'");
}

// A separator or a disabled item cannot be chosen, as in a real menu.
Outcome chooseItem(ItemControl& c, const std::string& item) {
  long i = itemIndex(c.itemTitles(), item);
  auto* p = dynamic_cast<PopUpButton*>(&c);
  if (i < 0 || (p && p->pullsDown() && i == 0)) return noItem(&c, item);
  if (c.isSeparatorItem(static_cast<size_t>(i)))
    return Outcome::fail("item '" + item + "' of control '" + c.identifier() + "' is a separator");
  if (!c.isItemEnabled(static_cast<size_t>(i)))
    return Outcome::fail("item '" + item + "' of control '" + c.identifier() + "' is disabled");
  c.selectItemAtIndex(i);
  c.sendAction();
  return {};
}

TableView* tableOf(View* v, Outcome& o) {
  o = usable(v);
  if (!o) return nullptr;
  auto* t = dynamic_cast<TableView*>(v);
  if (!t) o = wrongKind(v, "used as a table");
  return t;
}
}  // namespace

ai_uint32 modifierFlags() { return gModifiers; }
void setModifierFlags(ai_uint32 flags) { gModifiers = flags; }

bool parseModifiers(const std::string& text, ai_uint32& flags) {
  flags = 0;
  std::stringstream ss(text);
  std::string key;
  while (std::getline(ss, key, '+')) {
    if (key == "none" || key.empty()) continue;
    if (key == "shift") flags |= kModifierShift;
    else if (key == "option" || key == "alt" || key == "opt") flags |= kModifierOption;
    else if (key == "command" || key == "cmd") flags |= kModifierCommand;
    else if (key == "control" || key == "ctrl") flags |= kModifierControl;
    else return false;
  }
  return true;
}

namespace drive {

View* find(const std::string& identifier) {
  if (Window* m = currentModalWindow()) {
    if (View* v = m->contentView()->findByIdentifier(identifier)) return v;
    return nullptr;  // a modal window blocks the others
  }
  auto& ws = openWindows();
  for (auto it = ws.rbegin(); it != ws.rend(); ++it)
    if ((*it)->isVisible())
      if (View* v = (*it)->contentView()->findByIdentifier(identifier)) return v;
  return nullptr;
}

Outcome typeWithoutReturn(View* v, const std::string& text) {
  Outcome o = usable(v);
  if (!o) return o;
  if (auto* f = dynamic_cast<TextField*>(v)) {
    if (!f->isEditable()) return wrongKind(v, "typed into");
    if (Window* w = f->window()) w->makeFirstResponder(f);
    else f->beginEditing();
    f->setSelectedRange({0, f->stringValue().size()});
    f->replaceSelection(text);
    return {};
  }
  if (auto* t = dynamic_cast<TextView*>(v)) {
    if (Window* w = t->window()) w->makeFirstResponder(t);
    t->setSelectedRange({0, t->stringValue().size()});
    t->insertText(text);
    return {};
  }
  if (auto* s = dynamic_cast<Stepper*>(v)) {
    s->setStringValue(text);
    s->sendAction();
    return {};
  }
  return wrongKind(v, "typed into");
}

Outcome type(View* v, const std::string& text) {
  Outcome o = typeWithoutReturn(v, text);
  if (!o || !dynamic_cast<TextField*>(v)) return o;
  return pressReturn(v);
}

Outcome pressReturn(View* v) {
  Outcome o = usable(v);
  if (!o) return o;
  auto* f = dynamic_cast<TextField*>(v);
  if (!f) return wrongKind(v, "given Return");
  f->doCommand("insertNewline:");
  return {};
}

Outcome click(View* v) {
  Outcome o = usable(v);
  if (!o) return o;
  if (Window* w = v->window(); w && !dynamic_cast<TextField*>(v)) w->endEditing();
  if (auto* b = dynamic_cast<Button*>(v)) {
    b->performClick();
    return {};
  }
  if (auto* c = dynamic_cast<Control*>(v)) {
    c->sendAction();
    return {};
  }
  return wrongKind(v, "clicked");
}

Outcome choose(View* v, const std::string& item) {
  Outcome o = usable(v);
  if (!o) return o;
  if (Window* w = v->window(); w && !dynamic_cast<ComboBox*>(v)) w->endEditing();
  if (auto* c = dynamic_cast<ItemControl*>(v)) return chooseItem(*c, item);
  if (auto* c = dynamic_cast<ComboBox*>(v)) {
    long i = itemIndex(c->items(), item);
    if (i < 0) return noItem(v, item);
    if (Window* w = c->window()) w->makeFirstResponder(nullptr);
    c->selectItemAtIndex(i);
    c->sendAction();
    return {};
  }
  if (auto* t = dynamic_cast<TabView*>(v)) {
    long i = -1;
    if (!parseIndex(item, i)) i = t->indexOfTab(item);
    if (i < 0 || i >= static_cast<long>(t->tabs().size())) return noItem(v, item);
    t->selectTabAtIndex(i);
    return {};
  }
  return wrongKind(v, "chosen from");
}

Outcome step(View* v, int count) {
  Outcome o = usable(v);
  if (!o) return o;
  auto* s = dynamic_cast<Stepper*>(v);
  if (!s) return wrongKind(v, "stepped");
  if (Window* w = s->window()) w->endEditing();
  for (int i = 0; i < std::abs(count); ++i) s->step(count < 0 ? -1 : 1);
  return {};
}

Outcome selectRow(View* v, long row, bool extend) {
  Outcome o;
  TableView* t = tableOf(v, o);
  if (!t) return o;
  if (row < 0 || row >= t->rowCount()) return Outcome::fail("table '" + v->identifier() + "' has no row " + std::to_string(row));
  t->selectRow(row, extend);
  return {};
}

static Outcome mouseRow(View* v, long row, int clicks) {
  Outcome o;
  TableView* t = tableOf(v, o);
  if (!t) return o;
  if (row < 0 || row >= t->rowCount()) return Outcome::fail("table '" + v->identifier() + "' has no row " + std::to_string(row));
  if (Window* w = t->window()) w->endEditing();
  t->mouseDown(row, clicks, modifierFlags());
  return {};
}

Outcome clickRow(View* v, long row) { return mouseRow(v, row, 1); }
Outcome doubleClickRow(View* v, long row) { return mouseRow(v, row, 2); }

static Outcome dropOn(TableView& t, const TableView::TextDrop& drop) {
  if (!t.acceptTextDrop || (t.validateTextDrop && !t.validateTextDrop(drop)))
    return Outcome::fail("table '" + t.identifier() + "' refuses the drop");
  if (!t.acceptTextDrop(drop)) return Outcome::fail("table '" + t.identifier() + "' refused the drop");
  t.reloadData();
  return {};
}

Outcome dragRows(View* v, const std::vector<long>& rows, long dropRow) {
  Outcome o;
  TableView* t = tableOf(v, o);
  if (!t) return o;
  long n = t->rowCount();
  if (rows.empty()) return Outcome::fail("no rows to drag");
  for (long r : rows)
    if (r < 0 || r >= n) return Outcome::fail("table '" + v->identifier() + "' has no row " + std::to_string(r));
  if (dropRow < 0 || dropRow > n) return Outcome::fail("drop position " + std::to_string(dropRow) + " is outside the table");
  if (t->writeRows && t->acceptTextDrop) return dropOn(*t, {t->writeRows(rows), true, dropRow});
  if (!t->acceptDrop || (t->validateDrop && !t->validateDrop(rows, dropRow)))
    return Outcome::fail("table '" + v->identifier() + "' refuses the drop");
  if (!t->acceptDrop(rows, dropRow)) return Outcome::fail("table '" + v->identifier() + "' refused the drop");
  t->reloadData();
  return {};
}

Outcome dropText(View* v, const std::string& text, long dropRow) {
  Outcome o;
  TableView* t = tableOf(v, o);
  if (!t) return o;
  return dropOn(*t, {text, false, dropRow});
}

}  // namespace drive
}  // namespace ui
