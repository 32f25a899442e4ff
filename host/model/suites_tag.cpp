// The tag suite: typed named values on art.
#include <cstring>
#include <string_view>

#include "host/model/art_ops.h"
#include "host/model/suite_support.h"
#include "host/model/utf.h"
#include "host/sdk/AITag.h"

using namespace quox::host;

namespace {

bool parseType(const char* type, TagKind* kind) {
  if (!type) return false;
  // Callers nearly always pass the suite's own constant: its address says it is a string.
  if (type == kTagString || !std::strcmp(type, kTagString)) *kind = TagKind::String;
  else if (!std::strcmp(type, kTagInteger)) *kind = TagKind::Integer;
  else if (!std::strcmp(type, kTagReal)) *kind = TagKind::Real;
  else if (!std::strcmp(type, kTagBoolean)) *kind = TagKind::Boolean;
  else return false;
  return true;
}

const char* typeName(TagKind k) {
  switch (k) {
    case TagKind::String: return kTagString;
    case TagKind::Integer: return kTagInteger;
    case TagKind::Real: return kTagReal;
    case TagKind::Boolean: return kTagBoolean;
  }
  return kTagString;
}

// Names are written into the document file as they are, so they must be text XML can
// carry; string values are any bytes (the file escapes those that are not such text).
bool validName(std::string_view name) { return !name.empty() && isXmlText(name); }

// A tag made anew with this name and value: its texts built in place, not assigned
// (a barcode writes some sixty new tags).
Tag tagOf(std::string_view name, TagKind kind, const void* value) {
  return Tag{std::string(name),
             kind == TagKind::String ? std::string(static_cast<const char*>(value)) : std::string(),
             kind == TagKind::Real ? *static_cast<const AIReal*>(value) : 0,
             kind == TagKind::Integer ? *static_cast<const int32_t*>(value) : 0, kind,
             kind == TagKind::Boolean && *static_cast<const AIBoolean*>(value) != 0};
}

// Every field of t but its name, as a tag made anew with this value has them.
void assignValue(Tag& t, TagKind kind, const void* value) {
  Tag made = tagOf({}, kind, value);
  made.name = std::move(t.name);
  t = std::move(made);
}

ASErr SetTag(AIArtHandle art, const char* name, const char* type, const void* value) {
  if (ASErr e = checkArt(art)) return e;
  if (!name) return kBadParameterErr;
  const std::string_view key(name);
  TagKind kind;
  if (!validName(key)) return kBadParameterErr;
  if (!parseType(type, &kind)) return kBadTagTypeErr;
  if (!value) return kBadParameterErr;
  Document* d = art->doc;
  Tag* existing = findTag(art, key);
  if (d->isFresh(art)) {
    // New art keeps no undo record of its own (see Document::record): its tags are set
    // in place, a barcode's forty and each bar's marker without a copy of their names.
    if (existing) {
      assignValue(*existing, kind, value);
    } else {
      d->noteTagName(key);
      art->tags.push_back(std::unique_ptr<Tag>(new Tag(tagOf(key, kind, value))));
    }
    d->modified = true;
    return kNoErr;
  }
  Tag t = tagOf(key, kind, value);
  if (existing) {
    // Undo finds the tag again by its name: a later command step may delete it and its
    // undo put back a new one, so the tag's address is no record of it.
    Tag old = *existing;
    *existing = t;
    d->record(
        art,
        [art, old] {
          if (Tag* x = findTag(art, old.name)) *x = old;
        },
        [art, t] {
          if (Tag* x = findTag(art, t.name)) *x = t;
        });
    return kNoErr;
  }
  d->noteTagName(t.name);
  art->tags.push_back(std::make_unique<Tag>(t));
  d->record(
      art, [art] { art->tags.pop_back(); },
      [art, t] {
        art->doc->noteTagName(t.name);
        art->tags.push_back(std::make_unique<Tag>(t));
      });
  return kNoErr;
}

ASErr GetTag(AIArtHandle art, const char* name, const char* type, void* value) {
  if (ASErr e = checkArt(art)) return e;
  if (!name || !value) return kBadParameterErr;
  TagKind kind;
  if (!parseType(type, &kind)) return kBadTagTypeErr;
  Tag* t = findTag(art, name);
  if (!t) return kTagNotFoundErr;
  if (t->kind != kind) return kBadTagTypeErr;
  switch (kind) {
    case TagKind::String: *static_cast<const char**>(value) = t->s.c_str(); break;
    case TagKind::Integer: *static_cast<int32_t*>(value) = t->i; break;
    case TagKind::Real: *static_cast<AIReal*>(value) = t->r; break;
    case TagKind::Boolean: *static_cast<AIBoolean*>(value) = t->b; break;
  }
  return kNoErr;
}

ASErr GetTagType(AIArtHandle art, const char* name, const char** type) {
  if (ASErr e = checkArt(art)) return e;
  if (!name || !type) return kBadParameterErr;
  Tag* t = findTag(art, name);
  if (!t) return kTagNotFoundErr;
  *type = typeName(t->kind);
  return kNoErr;
}

ASErr CountTags(AIArtHandle art, int32_t* count) {
  if (ASErr e = checkArt(art)) return e;
  *count = int32_t(art->tags.size());
  return kNoErr;
}

ASErr GetNthTag(AIArtHandle art, int32_t n, const char** name) {
  if (ASErr e = checkArt(art)) return e;
  if (n < 0 || size_t(n) >= art->tags.size()) return kTagNotFoundErr;
  *name = art->tags[size_t(n)]->name.c_str();
  return kNoErr;
}

ASErr DeleteTag(AIArtHandle art, const char* name) {
  if (ASErr e = checkArt(art)) return e;
  if (!name) return kBadParameterErr;
  for (size_t i = 0; i < art->tags.size(); ++i) {
    if (art->tags[i]->name != name) continue;
    Tag old = *art->tags[i];
    art->tags.erase(art->tags.begin() + long(i));
    art->doc->record(
        art,
        [art, old, i] {
          art->doc->noteTagName(old.name);
          art->tags.insert(art->tags.begin() + long(i), std::make_unique<Tag>(old));
        },
        [art, i] { art->tags.erase(art->tags.begin() + long(i)); });
    return kNoErr;
  }
  return kTagNotFoundErr;
}

ASErr HasTag(AIArtHandle art, const char* name, AIBoolean* exists) {
  if (ASErr e = checkArt(art)) return e;
  *exists = name && findTag(art, name) != nullptr;
  return kNoErr;
}

ASErr GetArtWithTag(const char* name, AIArtHandle*** store, int32_t* count) {
  ASErr err;
  Document* d = requireDocument(err);
  if (!d) return err;
  if (!name || !store || !count) return kBadParameterErr;
  return makeArtList(artWithTag(*d, name), store, count);
}

const AITagSuite kTagSuite = {SetTag, GetTag, GetTagType, CountTags, GetNthTag, DeleteTag, HasTag, GetArtWithTag};

}  // namespace

const AITagSuite* sAITag = nullptr;

namespace quox::host {
const AITagSuite* tagSuite() { return &kTagSuite; }
}  // namespace quox::host
