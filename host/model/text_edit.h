// Recorded edits of stories, shared by the text suites and the document files.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "host/model/document.h"
#include "host/model/text.h"

namespace quox::host {

// A callable borrowed for the length of one call. Edits are lambdas holding a few
// references, which a std::function would copy to the heap at every edit (a barcode's
// texts make three edits each).
template <class Signature>
class CallRef;
template <class R, class... Args>
class CallRef<R(Args...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, CallRef> && std::is_invocable_r_v<R, F&, Args...>)
  CallRef(F&& f)  // NOLINT: a lambda is passed as it is
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

// Runs an edit of a story and records it for undo (the story's text, runs and
// paragraphs before and after).
void editStory(Document& doc, Story& story, CallRef<void(Story&)> edit);
// Replaces [start, end) with text that takes the features of the character before it.
void replaceRange(Story& s, size_t start, size_t end, const std::u16string& text);
// Applies a feature change to every run within [start, end).
void applyFeatures(Story& s, size_t start, size_t end, CallRef<void(CharFeatures&)> apply);
// Threads `next` after `frame`: next's story text is appended to frame's story.
void threadFrames(Document& doc, ArtObject* frame, ArtObject* next);
// Replaces a text frame by a group of compound paths of its glyph outlines.
ASErr outlineText(ArtObject* frame, ArtObject** group);

}  // namespace quox::host
