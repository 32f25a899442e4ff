// The widget driver: what a person does with the controls (type, Return,
// click, choose, step, select a tab or a table row, drag rows, hold keys),
// firing the same actions. Refuses what a person could not do (hidden or
// disabled controls, items that do not exist, disabled items and separators)
// with a message.
#pragma once

#include "host/sdk/UIWidgets.h"

#include <string>
#include <vector>

namespace ui {

struct Outcome {
  bool ok = true;
  std::string message;  // why not, when !ok
  explicit operator bool() const { return ok; }
  static Outcome fail(std::string why) { return {false, std::move(why)}; }
};

// Modifier keys held now (kModifierShift ...): the runtime suite reports them.
ai_uint32 modifierFlags();
void setModifierFlags(ai_uint32 flags);
// "shift+option", "cmd", "none" -> flags; false for an unknown key name.
bool parseModifiers(const std::string& text, ai_uint32& flags);

namespace drive {

// Finds a control by identifier in the modal window, then in the other
// visible windows, newest first.
View* find(const std::string& identifier);

// Types text into a field (replacing its contents) and presses Return; into a
// text view it replaces the text; into a stepper it sets the value.
Outcome type(View* control, const std::string& text);
// Types without Return: the edit stays open until focus leaves.
Outcome typeWithoutReturn(View* control, const std::string& text);
Outcome pressReturn(View* control);
Outcome click(View* control);
// Chooses an item by title, or by index written "#N"; a disabled item or a
// separator is refused.
Outcome choose(View* control, const std::string& item);
Outcome step(View* control, int count);
Outcome selectRow(View* table, long row, bool extend = false);
Outcome clickRow(View* table, long row);
Outcome doubleClickRow(View* table, long row);
// Drags rows of a table to the gap above dropRow; a table that writes its rows
// to the pasteboard receives them as that text.
Outcome dragRows(View* table, const std::vector<long>& rows, long dropRow);
// Drops text dragged in from elsewhere (another application) above dropRow.
Outcome dropText(View* table, const std::string& text, long dropRow);

}  // namespace drive
}  // namespace ui
