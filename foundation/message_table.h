// A part's own messages as one table: a row per id of an enum class whose last
// enumerator, `Count`, is not a message. The table is checked when it is compiled to
// hold every id, in the ids' order, so that an id finds its row by position.
#pragma once

#include <cstddef>

namespace quox {

template <class Id>
struct MessageRow {
  Id id;
  const char* text;
};

template <class Id, size_t N>
constexpr bool rowsInIdOrder(const MessageRow<Id> (&rows)[N]) {
  if (N != static_cast<size_t>(Id::Count)) return false;
  for (size_t i = 0; i < N; ++i)
    if (rows[i].id != static_cast<Id>(i)) return false;
  return true;
}

// The text of an id; "" for one outside the table.
template <class Id, size_t N>
const char* messageText(const MessageRow<Id> (&rows)[N], Id id) {
  const auto i = static_cast<size_t>(id);
  return i < N ? rows[i].text : "";
}

}  // namespace quox
