// Recorded edits of stories, shared by the text suites and the document files.
#pragma once

#include <functional>
#include <string>

#include "host/model/document.h"
#include "host/model/text.h"

namespace quox::host {

// Runs an edit of a story and records it for undo (the story's text, runs and
// paragraphs before and after).
void editStory(Document& doc, Story& story, const std::function<void(Story&)>& edit);
// Replaces [start, end) with text that takes the features of the character before it.
void replaceRange(Story& s, size_t start, size_t end, const std::u16string& text);
// Applies a feature change to every run within [start, end).
void applyFeatures(Story& s, size_t start, size_t end, const std::function<void(CharFeatures&)>& apply);
// Threads `next` after `frame`: next's story text is appended to frame's story.
void threadFrames(Document& doc, ArtObject* frame, ArtObject* next);
// Replaces a text frame by a group of compound paths of its glyph outlines.
ASErr outlineText(ArtObject* frame, ArtObject** group);

}  // namespace quox::host
