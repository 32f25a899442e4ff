// Menu suite, command-manager suite and the host's menu dispatch.
#include "host/app/host_state.h"
#include "host/sdk/AIMenu.h"

#include <algorithm>
#include <cstring>

namespace quox::host {

namespace {

// Keeps the menu groups and items a plug-in registers, hands out pointers to those records as
// handles, and turns a chosen item into messages to the plug-in. The suite functions add and
// change records in the current HostState; the Host methods further down read the same records to
// find an item, have it updated and send its command. A group must exist before an item can join
// it, and an item before a submenu can hang from it. Commands are a separate table of callables by
// name, tried when no menu item matches.
_t_MenuGroupOpaque* findGroup(HostState& s, const std::string& name) {
  for (auto& g : s.menuGroups)
    if (g->name == name) return g.get();
  return nullptr;
}

// Whether the item is one of the host's. The search starts where the last one ended:
// a plug-in updating its menus asks after its items in the order it made them, some
// thirty items for each of some thirty update messages.
bool known(HostState& s, AIMenuItemHandle item) {
  // Kept between calls: after a hit at index 4 it holds 5, so asking for the following item costs
  // one comparison.
  static size_t next = 0;
  const size_t n = s.menuItems.size();
  if (!item || n == 0) return false;
  // A hit on the last item leaves next equal to n, and a later host may hold fewer items than the
  // one before.
  if (next >= n) next = 0;
  for (size_t k = 0, i = next; k < n; ++k, i = i + 1 == n ? 0 : i + 1)
    if (s.menuItems[i].get() == item) {
      next = i + 1;
      return true;
    }
  return false;
}

// Adding a name that already exists returns the existing group with its options replaced; its
// nearGroup stays as first given.
AIErr addMenuGroup(const char* name, ai_int32 options, const char* nearGroup, AIMenuGroup* group) {
  HostState* s = currentState();
  if (!s || !name || !*name) return kBadParameterErr;
  _t_MenuGroupOpaque* g = findGroup(*s, name);
  if (!g) {
    s->menuGroups.push_back(std::make_unique<_t_MenuGroupOpaque>());
    g = s->menuGroups.back().get();
    g->name = name;
    g->nearGroup = nearGroup ? nearGroup : "";
  }
  g->options = options;
  if (group) *group = g;
  return kNoErr;
}

AIErr addMenuGroupAsSubMenu(const char* name, ai_int32 options, AIMenuItemHandle parent, AIMenuGroup* group) {
  HostState* s = currentState();
  if (!s || !name || !known(*s, parent)) return kBadParameterErr;
  if (findGroup(*s, name)) return kBadParameterErr;  // a group name is unique
  s->menuGroups.push_back(std::make_unique<_t_MenuGroupOpaque>());
  _t_MenuGroupOpaque* g = s->menuGroups.back().get();
  g->name = name;
  g->options = options;
  g->parentItem = parent;
  // The link runs both ways. A non-null submenu makes sendMenuCommand refuse the item and lets
  // findMenuItem step into it.
  parent->submenu = g;
  if (group) *group = g;
  return kNoErr;
}

AIErr addMenuItem(SPPluginRef plugin, const char* key, const char* groupName, const char* title,
                  ai_int32 options, AIMenuItemHandle* item) {
  HostState* s = currentState();
  if (!s || !key || !groupName || !title) return kBadParameterErr;
  _t_MenuGroupOpaque* g = findGroup(*s, groupName);
  if (!g) return kBadParameterErr;
  // Each record has its own allocation, so the handle and the pointer kept in the group stay valid
  // when the vector grows.
  s->menuItems.push_back(std::make_unique<_t_AIMenuItemOpaque>());
  _t_AIMenuItemOpaque* i = s->menuItems.back().get();
  i->plugin = plugin;
  i->key = key;
  i->groupName = groupName;
  i->title = title;
  i->options = options;
  i->separator = std::strcmp(title, "-") == 0 || (options & kMenuItemIsSeparator);
  g->items.push_back(i);
  if (item) *item = i;
  return kNoErr;
}

// Looks the handle up among the host's items before f dereferences it; an unknown or null handle
// gives kBadParameterErr and f is not run.
template <class F>
AIErr withItem(AIMenuItemHandle item, F f) {
  HostState* s = currentState();
  if (!s || !known(*s, item)) return kBadParameterErr;
  f(*item);
  return kNoErr;
}

AIErr getItemText(AIMenuItemHandle item, std::string& title) {
  return withItem(item, [&](auto& i) { title = i.title; });
}
AIErr setItemText(AIMenuItemHandle item, const char* title) {
  if (!title) return kBadParameterErr;
  return withItem(item, [&](auto& i) { i.title = title; });
}
AIErr checkItem(AIMenuItemHandle item, AIBoolean checked) {
  return withItem(item, [&](auto& i) { i.checked = checked != 0; });
}
AIErr isItemChecked(AIMenuItemHandle item, AIBoolean& checked) {
  return withItem(item, [&](auto& i) { checked = i.checked; });
}
AIErr enableItem(AIMenuItemHandle item) {
  return withItem(item, [](auto& i) { i.enabled = true; });
}
AIErr disableItem(AIMenuItemHandle item) {
  return withItem(item, [](auto& i) { i.enabled = false; });
}
AIErr isItemEnabled(AIMenuItemHandle item, AIBoolean& enabled) {
  return withItem(item, [&](auto& i) { enabled = i.enabled; });
}
AIErr getItemKey(AIMenuItemHandle item, std::string& key) {
  return withItem(item, [&](auto& i) { key = i.key; });
}

// Entries are matched by position. enableItem and disableItem have the same signature, so swapping
// them would still compile.
AIMenuSuite gMenu = {addMenuGroup, addMenuGroupAsSubMenu, addMenuItem, getItemText,  setItemText, checkItem,
                     isItemChecked, enableItem,           disableItem, isItemEnabled, getItemKey};

AIErr performCommand(const char* name) {
  Host* h = Host::current();
  return h && name ? h->performCommand(name) : kBadParameterErr;
}

AICommandManagerSuite gCommands = {performCommand};

}  // namespace

const void* menuSuite() { return &gMenu; }
const void* commandManagerSuite() { return &gCommands; }

AIMenuItemHandle Host::findMenuItem(const std::string& keyOrTitle) const {
  // Keys are tried over all items before any title, so a key wins even when an earlier item bears
  // that text as its title.
  for (auto& i : state_->menuItems)
    if (!i->separator && i->key == keyOrTitle) return i.get();
  for (auto& i : state_->menuItems)
    if (!i->separator && i->title == keyOrTitle) return i.get();
  // "SUBMENU > ITEM", titles as the menus show them: the item of that submenu, where
  // two submenus hold items of the same title.
  const size_t arrow = keyOrTitle.rfind(" > ");
  if (arrow == std::string::npos) return nullptr;
  // Splitting at the last arrow lets paths nest: "A > B > C" looks for "A > B" first, which in
  // turn looks for "A", then for C in the submenu found.
  AIMenuItemHandle parent = findMenuItem(keyOrTitle.substr(0, arrow));
  if (!parent || !parent->submenu) return nullptr;
  const std::string title = keyOrTitle.substr(arrow + 3);
  for (AIMenuItemHandle i : parent->submenu->items)
    if (!i->separator && i->title == title) return i;
  return nullptr;
}

ASErr Host::updateMenus() {
  ASErr first = kNoErr;
  // The handles are gathered first because the plug-in may add items while it answers, which could
  // move the vector being walked.
  std::vector<AIMenuItemHandle> items;
  for (auto& i : state_->menuItems)
    if (i->options & kMenuItemWantsUpdateOption) items.push_back(i.get());
  for (AIMenuItemHandle i : items) {
    AIMenuMessage m;
    m.menuItem = i;
    ASErr err = sendMessage(kCallerAIMenu, kSelectorAIUpdateMenuItem, m.d);
    // One failing item doesn't stop the rest from being updated; the caller gets the first error.
    if (err && !first) first = err;
  }
  return first;
}

ASErr Host::sendMenuCommand(AIMenuItemHandle item) {
  return runEvent([&]() -> ASErr {
    if (!item || item->separator || item->submenu) return kNoSuchItemErr;
    updateMenus();  // a person opens the menu before choosing
    // Tested after the update, since the plug-in may have enabled or disabled the item in answer
    // to it.
    if (!item->enabled) return kNoSuchItemErr;
    AIMenuMessage m;
    m.menuItem = item;
    return sendMessage(kCallerAIMenu, kSelectorAIGoMenuItem, m.d);
  });
}

ASErr Host::chooseMenuItem(const std::string& keyOrTitle) {
  AIMenuItemHandle item = findMenuItem(keyOrTitle);
  if (item) return sendMenuCommand(item);
  if (state_->commands.count(keyOrTitle)) return performCommand(keyOrTitle);
  return kNoSuchItemErr;
}

void Host::registerCommand(const std::string& name, std::function<ASErr()> command) {
  state_->commands[name] = std::move(command);
}

ASErr Host::performCommand(const std::string& name) {
  auto it = state_->commands.find(name);
  if (it == state_->commands.end()) return kNoSuchItemErr;
  // Runs a copy, so a command that registers its own name again doesn't replace the function being
  // executed.
  auto command = it->second;
  return runEvent(command);
}

// Gives one tab-separated line for each item, groups in the order they were made, such as "Group,
// key, title, [checked]" with tabs for the commas. An empty group gives no line.
std::vector<std::string> Host::describeMenus() const {
  std::vector<std::string> lines;
  for (auto& g : state_->menuGroups) {
    for (AIMenuItemHandle i : g->items) {
      if (i->separator) {
        lines.push_back(g->name + "\t-");
        continue;
      }
      lines.push_back(g->name + "\t" + i->key + "\t" + i->title + (i->checked ? "\t[checked]" : "") +
                      (i->enabled ? "" : "\t[disabled]"));
    }
  }
  return lines;
}

}  // namespace quox::host
