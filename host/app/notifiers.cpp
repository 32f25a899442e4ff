// Notifier suite.
#include "host/app/host_state.h"
#include "host/sdk/AINotifier.h"

#include <algorithm>

namespace quox::host {

namespace {

// Holds the plug-in's notifier registrations and lets it switch each one on or off by handle.
// Handles are pointers to records in the current HostState, looked up there before they are
// dereferenced.
AINotifierHandle known(AINotifierHandle h) {
  HostState* s = currentState();
  if (!s || !h) return nullptr;
  for (auto& n : s->notifiers)
    if (n.get() == h) return h;
  return nullptr;
}

// Makes a new record on every call, even for a name and type already present. The type must not be
// empty, the name may be, and the notifier starts active.
AIErr addNotifier(SPPluginRef plugin, const char* name, const char* type, AINotifierHandle* notifier) {
  HostState* s = currentState();
  if (!s || !name || !type || !*type) return kBadParameterErr;
  s->notifiers.push_back(std::make_unique<_t_AINotifierOpaque>());
  _t_AINotifierOpaque* n = s->notifiers.back().get();
  n->plugin = plugin;
  n->name = name;
  n->type = type;
  if (notifier) *notifier = n;
  return kNoErr;
}

AIErr setNotifierActive(AINotifierHandle notifier, AIBoolean active) {
  if (!known(notifier)) return kBadParameterErr;
  notifier->active = active != 0;
  return kNoErr;
}

AIErr isNotifierActive(AINotifierHandle notifier, AIBoolean& active) {
  if (!known(notifier)) return kBadParameterErr;
  active = notifier->active;
  return kNoErr;
}

AINotifierSuite gNotifierSuite = {addNotifier, setNotifierActive, isNotifierActive};

}  // namespace

const void* notifierSuite() { return &gNotifierSuite; }

}  // namespace quox::host
