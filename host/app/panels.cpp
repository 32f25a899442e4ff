// Panel and panel flyout-menu suites, and choosing a flyout item.
#include "host/app/host_state.h"
#include "host/sdk/AIPanel.h"

#include <algorithm>

namespace quox::host {

namespace {

// The panel's window has a one-point border on the left and a two-point strip
// above its view, so a location read back from the window gives the same point.
constexpr double kBorderLeft = 1, kStripTop = 2;

// Returns the handle only if it is in the current host's list, comparing addresses without
// dereferencing it. Success also proves that currentState() is not null, which destroy, move and
// getPosition rely on when they use s unchecked.
_t_AIPanelOpaque* known(AIPanelRef p) {
  HostState* s = currentState();
  if (!s || !p) return nullptr;
  for (auto& q : s->panels)
    if (q.get() == p) return p;
  return nullptr;
}

// The same test for flyout menus, which the host state owns in a list of their own.
_t_AIPanelFlyoutMenuOpaque* knownFlyout(AIPanelFlyoutMenuRef f) {
  HostState* s = currentState();
  if (!s || !f) return nullptr;
  for (auto& q : s->flyouts)
    if (q.get() == f) return f;
  return nullptr;
}

// The panel pointer is required, while title may be null and becomes empty. The flyout is only
// referred to, not owned, so one menu can serve several panels.
AIErr create(SPPluginRef plugin, const char* identifier, const char* title, ai_int32, const AISize& minSize,
             AIBoolean resizable, AIPanelFlyoutMenuRef flyout, void* userData, AIPanelRef* panel) {
  HostState* s = currentState();
  if (!s || !identifier || !panel) return kBadParameterErr;
  auto p = std::make_unique<_t_AIPanelOpaque>();
  p->plugin = plugin;
  p->identifier = identifier;
  p->title = title ? title : "";
  p->minSize = minSize;
  p->resizable = resizable != 0;
  p->flyout = flyout;
  p->userData = userData;
  // The window opens at no less than 200 by 100, while minSize is stored as given: a minimum of
  // 150 by 300 opens a window of 200 by 300.
  double w = std::max(minSize.width, 200.0), h = std::max(minSize.height, 100.0);
  p->window = std::make_unique<ui::Window>(ui::Rect{0, 0, w, h}, p->title);
  p->window->contentView()->setIdentifier(p->identifier);
  *panel = p.get();
  // Moving the unique_ptr leaves the record at its address, so the handle already given out stays
  // valid.
  s->panels.push_back(std::move(p));
  return kNoErr;
}

// Erasing the record also destroys its window, so view and window pointers obtained from the panel
// end here. Its flyout menu lives on until flyDestroy.
AIErr destroy(AIPanelRef panel) {
  HostState* s = currentState();
  if (!known(panel)) return kBadParameterErr;
  std::erase_if(s->panels, [panel](auto& p) { return p.get() == panel; });
  return kNoErr;
}

AIErr show(AIPanelRef panel, AIBoolean shown) {
  if (!known(panel)) return kBadParameterErr;
  // Editing ends while the window is still visible, before it is hidden.
  if (!shown) panel->window->endEditing();
  // Read before setVisible, or the two sides would no longer differ. Showing a panel that is
  // already visible thus calls no proc.
  const bool changed = panel->window->isVisible() != (shown != 0);
  panel->window->setVisible(shown != 0);
  // The last use of the panel here, so a proc that destroys it does no harm to this function.
  if (changed && panel->visibilityProc) panel->visibilityProc(panel, shown);
  return kNoErr;
}

AIErr isShown(AIPanelRef panel, AIBoolean& shown) {
  if (!known(panel)) return kBadParameterErr;
  shown = panel->window->isVisible();
  return kNoErr;
}

AIErr setTitle(AIPanelRef panel, const char* title) {
  if (!known(panel) || !title) return kBadParameterErr;
  panel->title = title;
  panel->window->setTitle(title);
  return kNoErr;
}

AIErr getTitle(AIPanelRef panel, std::string& title) {
  if (!known(panel)) return kBadParameterErr;
  title = panel->title;
  return kNoErr;
}

AIErr setSize(AIPanelRef panel, const AISize& size) {
  if (!known(panel)) return kBadParameterErr;
  ui::Rect f = panel->window->frame();
  // The frame's y is its bottom edge and grows upwards. With y 100 and height 200 the top is 300;
  // a new height of 250 puts y at 50.
  double top = f.y + f.height;  // the top edge stays where it is
  f.width = size.width;
  f.height = size.height;
  f.y = top - f.height;
  panel->window->setFrame(f);
  // The content view gets the full size of the window frame, placed at the window's own origin.
  panel->window->contentView()->setFrame({0, 0, size.width, size.height});
  return kNoErr;
}

AIErr getSize(AIPanelRef panel, AISize& size) {
  if (!known(panel)) return kBadParameterErr;
  size = {panel->window->frame().width, panel->window->frame().height};
  return kNoErr;
}

// One body serves the four size entries of the suite, the field being chosen at compile time. It
// only records the size; the window keeps its frame.
template <AISize _t_AIPanelOpaque::*field>
AIErr setSizeField(AIPanelRef panel, const AISize& size) {
  if (!known(panel)) return kBadParameterErr;
  panel->*field = size;
  return kNoErr;
}

// Converts a point measured down from the top of the screen to a frame measured up from the
// bottom. On a screen 1080 high, a panel 100 high sent to h 50, v 40 gets x 51 and y 1080 - 100 -
// 40 + 2 = 942.
AIErr move(AIPanelRef panel, const AIPoint& topLeft) {
  HostState* s = currentState();
  if (!known(panel)) return kBadParameterErr;
  ui::Rect f = panel->window->frame();
  f.x = topLeft.h + kBorderLeft;
  f.y = s->screen.height - f.height - topLeft.v + kStripTop;
  panel->window->setFrame(f);
  return kNoErr;
}

AIErr getPosition(AIPanelRef panel, AIPoint& topLeft) {
  HostState* s = currentState();
  if (!known(panel)) return kBadParameterErr;
  const ui::Rect& f = panel->window->frame();
  // The inverse of move: x 51 and y 942 at height 100 give back h 50 and v 40. The casts drop any
  // fraction.
  topLeft = {static_cast<ai_int32>(f.x - kBorderLeft),
             static_cast<ai_int32>(s->screen.height - f.y - f.height + kStripTop)};
  return kNoErr;
}

AIErr setIcons(AIPanelRef panel, ai_int32 light, ai_int32 dark) {
  if (!known(panel)) return kBadParameterErr;
  panel->lightIcon = light;
  panel->darkIcon = dark;
  return kNoErr;
}

// A null proc is accepted; choosing an item then succeeds without calling anything.
AIErr setFlyoutProc(AIPanelRef panel, AIPanelFlyoutMenuProc proc) {
  if (!known(panel)) return kBadParameterErr;
  panel->flyoutProc = proc;
  return kNoErr;
}

AIErr setVisibilityProc(AIPanelRef panel, AIPanelVisibilityChangedNotifyProc proc) {
  if (!known(panel)) return kBadParameterErr;
  panel->visibilityProc = proc;
  return kNoErr;
}

// Succeeds with a null flyout when the panel has none or its menu has been destroyed.
AIErr getFlyout(AIPanelRef panel, AIPanelFlyoutMenuRef& flyout) {
  if (!known(panel)) return kBadParameterErr;
  flyout = panel->flyout;
  return kNoErr;
}

AIErr getUserData(AIPanelRef panel, void*& data) {
  if (!known(panel)) return kBadParameterErr;
  data = panel->userData;
  return kNoErr;
}

AIErr getPlatformView(AIPanelRef panel, ui::View*& view) {
  if (!known(panel)) return kBadParameterErr;
  view = panel->window->contentView();
  return kNoErr;
}

// The panel keeps ownership; the pointer is good until the panel is destroyed.
AIErr getPlatformWindow(AIPanelRef panel, ui::Window*& window) {
  if (!known(panel)) return kBadParameterErr;
  window = panel->window.get();
  return kNoErr;
}

// Entries are matched by position, and the four setSizeField entries share one type, so a wrong
// order among them would still compile.
AIPanelSuite gPanel = {create,
                       destroy,
                       show,
                       isShown,
                       setTitle,
                       getTitle,
                       setSize,
                       getSize,
                       setSizeField<&_t_AIPanelOpaque::minSize>,
                       setSizeField<&_t_AIPanelOpaque::maxSize>,
                       setSizeField<&_t_AIPanelOpaque::preferredSize>,
                       setSizeField<&_t_AIPanelOpaque::constrainedSize>,
                       move,
                       getPosition,
                       setIcons,
                       setFlyoutProc,
                       getFlyout,
                       getUserData,
                       getPlatformView,
                       getPlatformWindow,
                       setVisibilityProc};

// ---- flyout menus ----

AIErr flyCreate(AIPanelFlyoutMenuRef* flyout) {
  HostState* s = currentState();
  if (!s || !flyout) return kBadParameterErr;
  s->flyouts.push_back(std::make_unique<_t_AIPanelFlyoutMenuOpaque>());
  *flyout = s->flyouts.back().get();
  return kNoErr;
}

AIErr flyDestroy(AIPanelFlyoutMenuRef flyout) {
  HostState* s = currentState();
  if (!knownFlyout(flyout)) return kBadParameterErr;
  // Panels sharing this menu must let go of it before it is freed, or their flyout pointers would
  // dangle.
  for (auto& p : s->panels)
    if (p->flyout == flyout) p->flyout = nullptr;
  std::erase_if(s->flyouts, [flyout](auto& f) { return f.get() == flyout; });
  return kNoErr;
}

// A negative position appends; otherwise the item goes in front of the one now at that index.
// Separators need no title but do take an id, which must be as unique as any other.
AIErr insert(AIPanelFlyoutMenuRef flyout, long at, ai_uint32 id, const char* title, bool separator) {
  if (!knownFlyout(flyout) || (!separator && !title)) return kBadParameterErr;
  if (flyout->find(id) >= 0) return kBadParameterErr;  // ids are unique
  _t_AIPanelFlyoutMenuOpaque::Item item{id, separator ? "-" : title, separator};
  if (at < 0) flyout->items.push_back(item);
  else flyout->items.insert(flyout->items.begin() + at, item);
  return kNoErr;
}

AIErr flyAppend(AIPanelFlyoutMenuRef f, ai_uint32 id, const char* title) { return insert(f, -1, id, title, false); }
AIErr flyAppendSep(AIPanelFlyoutMenuRef f, ai_uint32 id) { return insert(f, -1, id, nullptr, true); }

// The new item takes the place of the one named: inserting 9 before 2 in 1, 2, 3 gives 1, 9, 2, 3.
// An unknown menu gives kNoSuchItemErr here, whereas flyAppend gives kBadParameterErr.
AIErr flyInsert(AIPanelFlyoutMenuRef f, ai_uint32 before, ai_uint32 id, const char* title) {
  if (!knownFlyout(f) || f->find(before) < 0) return kNoSuchItemErr;
  return insert(f, f->find(before), id, title, false);
}
AIErr flyInsertSep(AIPanelFlyoutMenuRef f, ai_uint32 before, ai_uint32 id) {
  if (!knownFlyout(f) || f->find(before) < 0) return kNoSuchItemErr;
  return insert(f, f->find(before), id, nullptr, true);
}

AIErr flyRemove(AIPanelFlyoutMenuRef f, ai_uint32 id) {
  if (!knownFlyout(f)) return kBadParameterErr;
  long i = f->find(id);
  if (i < 0) return kNoSuchItemErr;
  f->items.erase(f->items.begin() + i);
  return kNoErr;
}

// Separators are counted too.
AIErr flySize(AIPanelFlyoutMenuRef f, ai_uint32& count) {
  if (!knownFlyout(f)) return kBadParameterErr;
  count = static_cast<ai_uint32>(f->items.size());
  return kNoErr;
}

// Tells a bad menu (kBadParameterErr) from a missing id (kNoSuchItemErr). The item reference
// points into the vector, so fn must not keep it.
template <class F>
AIErr withFlyItem(AIPanelFlyoutMenuRef f, ai_uint32 id, F fn) {
  if (!knownFlyout(f)) return kBadParameterErr;
  long i = f->find(id);
  if (i < 0) return kNoSuchItemErr;
  fn(f->items[static_cast<size_t>(i)]);
  return kNoErr;
}

AIErr flyGetText(AIPanelFlyoutMenuRef f, ai_uint32 id, std::string& t) {
  return withFlyItem(f, id, [&](auto& i) { t = i.title; });
}
AIErr flySetText(AIPanelFlyoutMenuRef f, ai_uint32 id, const char* t) {
  if (!t) return kBadParameterErr;
  return withFlyItem(f, id, [&](auto& i) { i.title = t; });
}
AIErr flyEnable(AIPanelFlyoutMenuRef f, ai_uint32 id, AIBoolean on) {
  return withFlyItem(f, id, [&](auto& i) { i.enabled = on != 0; });
}
AIErr flyMark(AIPanelFlyoutMenuRef f, ai_uint32 id, AIBoolean on) {
  return withFlyItem(f, id, [&](auto& i) { i.marked = on != 0; });
}

AIPanelFlyoutMenuSuite gFlyout = {flyCreate,  flyDestroy, flyAppend,  flyAppendSep, flyInsert, flyInsertSep,
                                  flyRemove,  flySize,    flyGetText, flySetText,   flyEnable, flyMark};

}  // namespace

const void* panelSuite() { return &gPanel; }
const void* flyoutSuite() { return &gFlyout; }

// Goes through the panels in creation order and tests identifier and title together, so an earlier
// panel's title wins over a later one's identifier.
AIPanelRef Host::findPanel(const std::string& titleOrId) const {
  for (auto& p : state_->panels)
    if (p->identifier == titleOrId || p->title == titleOrId) return p.get();
  return nullptr;
}

std::vector<AIPanelRef> Host::panels() const {
  std::vector<AIPanelRef> out;
  for (auto& p : state_->panels) out.push_back(p.get());
  return out;
}

// Returns false and leaves title alone when the handle no longer belongs to a panel.
bool Host::panelTitle(AIPanelRef panel, std::string& title) const {
  if (!known(panel)) return false;
  title = panel->title;
  return true;
}

// Lists only what can be chosen: separators and disabled items are left out.
std::vector<std::string> Host::flyoutItems(AIPanelRef panel) const {
  std::vector<std::string> titles;
  if (!known(panel) || !panel->flyout) return titles;
  for (auto& i : panel->flyout->items)
    if (!i.separator && i.enabled) titles.push_back(i.title);
  return titles;
}

ASErr Host::chooseFlyoutItem(AIPanelRef panel, const std::string& titleOrId) {
  if (!known(panel) || !panel->flyout) return kNoSuchItemErr;
  const _t_AIPanelFlyoutMenuOpaque::Item* chosen = nullptr;
  for (auto& i : panel->flyout->items) {
    // Items are also accepted by number, "#12" for id 12, which tells apart items with equal
    // titles.
    std::string idText = "#";
    idText += std::to_string(i.id);
    if (!i.separator && (i.title == titleOrId || idText == titleOrId)) chosen = &i;
  }
  if (!chosen || !chosen->enabled) return kNoSuchItemErr;
  // Id and proc are copied before the event, because the proc may change the menu and leave chosen
  // pointing at a moved or erased item.
  ai_uint32 id = chosen->id;
  AIPanelFlyoutMenuProc proc = panel->flyoutProc;
  return runEvent([&]() -> ASErr {
    if (proc) proc(panel, id);
    return kNoErr;
  });
}

}  // namespace quox::host
