// Checks one message table: every id has a text, and a text of its own (two ids sharing
// one would show one action's message for another's), and the end mark has none.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace quox::test {

template <class Id, class TextOf>
void expectOwnTextPerId(TextOf textOf) {
  std::set<std::string> seen;
  for (int i = 0; i < static_cast<int>(Id::Count); ++i) {
    const std::string text = textOf(static_cast<Id>(i));
    EXPECT_FALSE(text.empty()) << i;
    EXPECT_TRUE(seen.insert(text).second) << i << ": " << text;
  }
  EXPECT_STREQ(textOf(Id::Count), "");
}

}  // namespace quox::test
