// What a kind's make-up and generation hand on, as values: the made code (texts, check
// text, whether it is ready, the kind's own encoding) and the made group.
#pragma once

#include <any>
#include <string>

#include "foundation/composed_code.h"
#include "host/sdk/AIArt.h"

namespace quox {

struct MadeCode {
  ComposedCode code;      // typed, add-on and composed texts, as the page shows them
  std::string checkText;  // the check character(s) the page shows beside the data
  bool ready = false;     // the data passed the check: generation has something to draw
  // The kind's own encoding beyond the texts (DataBar and composite bits, 2D codewords,
  // the QR message); empty for the kinds the texts describe whole.
  std::any detail;
  explicit operator bool() const { return ready; }
  // The encoding as the kind's type; null when it holds another (or none).
  template <class T>
  const T* detailAs() const {
    return std::any_cast<T>(&detail);
  }
};

// A code of a kind that the composed texts describe whole.
inline MadeCode madeFromComposed(ComposedCode code, std::string checkText) {
  MadeCode made;
  made.ready = static_cast<bool>(code);
  made.code = std::move(code);
  made.checkText = std::move(checkText);
  return made;
}

// A code of a two-dimensional kind, whose encoding is all the layout needs: its
// composed text is the ready mark "?" that the pages test.
template <class Code>
MadeCode madeFromEncoded(Code code) {
  MadeCode made;
  made.ready = static_cast<bool>(code);
  if (made.ready) made.code.composed = "?";
  made.detail = std::move(code);
  return made;
}

// What a generation made: its status and the new group (null when none was made).
struct MadeGroup {
  ASErr err = kNoErr;
  AIArtHandle group = nullptr;
};

}  // namespace quox
