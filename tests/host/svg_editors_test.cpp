// SVG as other editors save it: the host's objects inside any SVG and under any
// transform, plain elements inside the host's documents, names and tags an editor
// gave, and the forms editors write texts and shapes in.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "host/io/document_file.h"
#include "host/model/art_ops.h"
#include "host/model/document.h"
#include "host/model/geometry.h"
#include "host/model/text.h"
#include "host/sdk/AIText.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {
namespace {

using host::CharRun;
using host::findTag;
using host::segmentBounds;
using host::Tag;

const char* kHostHead =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1' "
    "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='100pt' height='100pt' "
    "viewBox='0 -100 100 100'><metadata><q:document title='t' bleed='0 0 0 0' canvas='-8191 8191 8191 -8191' "
    "view='0 100 100 0 1' pageTiling='0 100 100 0' /><q:artboard rect='0 100 100 0' name='a' /></metadata>";

// A tagged group holding a 20 x 10 point box stroked 1 point wide, at the page's
// corner (0..20 across, 0..10 up), as the host writes it.
std::string hostGroup(const std::string& attrs = "") {
  return "<g q:type='group' " + attrs +
         "><q:tag name='ZLM_kvrpd_Barcode' type='string' value='Parent' />"
         "<path d='M0 -10L20 -10L20 0L0 0Z' q:d='0 10 1;20 10 1;20 0 1;0 0 1;' q:closed='1' fill='none' "
         "stroke='#000000' stroke-width='1' q:paint='0 1' q:fill='gray 0' q:stroke='gray 1' q:line='1 0 0 4' "
         "q:dash='0' q:flags='0 0 0 0 0 800' /></g>";
}

std::unique_ptr<host::Document> read(const std::string& svg) {
  std::unique_ptr<host::Document> d;
  std::string message;
  EXPECT_EQ(host::readDocumentFromMemory(svg, ".", &d, &message), kNoErr) << message;
  return d;
}

// The art of a type in file order (bottom to top).
std::vector<ArtObject*> artOf(host::Document& d, int16_t type) {
  std::vector<ArtObject*> art = host::matchingArt(d, {host::MatchSpec{type}});
  std::reverse(art.begin(), art.end());
  return art;
}

struct PlacedCase {
  const char* name;
  std::string svg;
  AIRealRect bounds;  // the box's corners where a viewer draws them, in points (y up)
  double strokeWidth;
};

TEST_F(DocTest, HostObjectsAreReadWhereViewersDrawThemInAnySvg) {
  const double mm = 72 / 25.4;
  const PlacedCase cases[] = {
      {"a host document, as written", std::string(kHostHead) + "<g q:layer='L'>" + hostGroup() + "</g></svg>",
       {0, 10, 20, 0}, 1},
      {"a host document, the group moved", std::string(kHostHead) + "<g q:layer='L'>" +
                                               hostGroup("transform='translate(30,-40)'") + "</g></svg>",
       {30, 50, 50, 40}, 1},
      {"a host document, the group scaled", std::string(kHostHead) + "<g q:layer='L'>" +
                                                hostGroup("transform='scale(2)'") + "</g></svg>",
       {0, 20, 40, 0}, 2},
      {"a host document, inside a plain group an editor moved",
       std::string(kHostHead) + "<g q:layer='L'><g id='g7' transform='matrix(1,0,0,1,5,-5)'>" + hostGroup() +
           "</g></g></svg>",
       {5, 15, 25, 5}, 1},
      {"a host document, a layer an editor moved",
       std::string(kHostHead) + "<g q:layer='L' transform='translate(10 0)'>" + hostGroup() + "</g></svg>",
       {10, 10, 30, 0}, 1},
      // Imported into a millimetre page: the host's layer wraps it, its points made
      // millimetres, put 10 mm from the left and 10 mm from the bottom.
      {"a plain SVG, imported", "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1' "
                                "width='100mm' height='100mm' viewBox='0 0 100 100'><g id='layer1'>"
                                "<g q:layer='L' transform='matrix(0.35277778,0,0,0.35277778,10,90)'>" +
                                    hostGroup() + "</g></g></svg>",
       {10 * mm, 10 * mm + 10 * 0.35277778 * mm, 10 * mm + 20 * 0.35277778 * mm, 10 * mm}, 0.35277778 * mm},
  };
  for (const PlacedCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto d = read(c.svg);
    ASSERT_TRUE(d);
    std::vector<ArtObject*> paths = artOf(*d, kPathArt);
    ASSERT_EQ(paths.size(), 1u);
    const AIRealRect r = segmentBounds(paths[0]->segments, true);
    EXPECT_NEAR(r.left, c.bounds.left, 1e-4);
    EXPECT_NEAR(r.top, c.bounds.top, 1e-4);
    EXPECT_NEAR(r.right, c.bounds.right, 1e-4);
    EXPECT_NEAR(r.bottom, c.bounds.bottom, 1e-4);
    EXPECT_NEAR(paths[0]->style->stroke.width, c.strokeWidth, 1e-6);
    // The group is the host's barcode group, with its tag.
    Tag* marker = findTag(paths[0]->parent, "ZLM_kvrpd_Barcode");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->s, "Parent");
    // Saved and reopened, the art stays where it was put.
    const std::string once = host::writeDocumentToString(*d);
    auto again = read(once);
    ASSERT_TRUE(again);
    EXPECT_EQ(host::writeDocumentToString(*again), once);
  }
}

// The host's names are known by their namespace, whatever prefix a tool bound to it:
// the document as the host writes it, with another prefix, with the host's namespace
// as an element's default, with SVG's names prefixed; and a "q:" bound to another
// namespace is not the host's.
TEST_F(DocTest, HostNamesAreReadByTheirNamespaceWhateverThePrefix) {
  const auto replaced = [](std::string s, const std::string& from, const std::string& to) {
    for (size_t at = 0; (at = s.find(from, at)) != std::string::npos; at += to.size()) s.replace(at, from.size(), to);
    return s;
  };
  const std::string asWritten = std::string(kHostHead) + "<g q:layer='L'>" + hostGroup() + "</g></svg>";
  std::string svgPrefixed = replaced(asWritten, "xmlns='http", "xmlns:svg='http");
  for (const char* name : {"svg", "g", "path", "metadata"}) {
    svgPrefixed = replaced(svgPrefixed, std::string("<") + name + ">", std::string("<svg:") + name + ">");
    svgPrefixed = replaced(svgPrefixed, std::string("<") + name + " ", std::string("<svg:") + name + " ");
    svgPrefixed = replaced(svgPrefixed, std::string("</") + name + ">", std::string("</svg:") + name + ">");
  }
  const struct {
    const char* name;
    std::string svg;
    bool host;  // whether the group is read as the host's barcode group
  } cases[] = {
      {"as written", asWritten, true},
      {"another prefix", replaced(replaced(asWritten, "q:", "ns1:"), "xmlns:q=", "xmlns:ns1="), true},
      {"the host's tags in the default namespace",
       replaced(asWritten, "<q:tag ", "<tag xmlns='urn:quox:host-document:1' "), true},
      {"SVG's names prefixed", svgPrefixed, true},
      {"q: bound to another namespace", replaced(asWritten, "'urn:quox:host-document:1'", "'urn:other'"), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (!c.host) {
      // Without the host's document data it is plain SVG, the other namespace's names
      // left out.
      auto d = read(c.svg);
      ASSERT_TRUE(d);
      EXPECT_EQ(artOf(*d, kPathArt).size(), 1u);
      for (ArtObject* a : artOf(*d, kAnyArt)) EXPECT_EQ(findTag(a, "ZLM_kvrpd_Barcode"), nullptr);
      continue;
    }
    auto d = read(c.svg);
    ASSERT_TRUE(d);
    std::vector<ArtObject*> paths = artOf(*d, kPathArt);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_NEAR(paths[0]->style->stroke.width, 1, 1e-9);
    Tag* marker = findTag(paths[0]->parent, "ZLM_kvrpd_Barcode");
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->s, "Parent");
    // Read by namespace, it is the same document as written.
    EXPECT_EQ(host::writeDocumentToString(*d), host::writeDocumentToString(*read(asWritten)));
  }
}

// A stroke across a straight line scaled unevenly is as wide as viewers draw it: a
// barcode squeezed across keeps its bars in proportion to its spaces.
TEST_F(DocTest, BarsScaledAcrossKeepTheirWidthInProportion) {
  const std::string bar = "<path d='M5 -10L5 0' q:d='5 10 1;5 0 1;' fill='none' stroke='#000000' stroke-width='2' "
                          "q:paint='0 1' q:fill='gray 0' q:stroke='gray 1' q:line='2 0 0 4' q:dash='0' "
                          "q:flags='0 0 0 0 0 800' />";
  auto d = read(std::string(kHostHead) + "<g q:layer='L'><g q:type='group' transform='scale(0.5 2)'>" + bar +
                "</g></g></svg>");
  ASSERT_TRUE(d);
  std::vector<ArtObject*> paths = artOf(*d, kPathArt);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_NEAR(paths[0]->style->stroke.width, 1, 1e-9);
  EXPECT_NEAR(paths[0]->segments[0].p.h, 2.5, 1e-9);
  EXPECT_NEAR(paths[0]->segments[0].p.v, 20, 1e-9);
}

// A host path an editor moved by rewriting its SVG data moves; data written back with
// its numbers rounded or reshaped by hand leaves the model's path as it is.
TEST_F(DocTest, HostPathsFollowTheDataAnEditorMovedThemBy) {
  const struct {
    const char* d;
    double left, bottom;
  } cases[] = {{"M0 -10L20 -10L20 0L0 0Z", 0, 0},
               {"m 0,-10.0000001 h 20 v 10 H 0 Z", 0, 0},
               {"m 30,-50 h 20 v 10 H 30 Z", 30, 40},
               {"M0 -10L25 -10L20 0L0 0Z", 0, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.d);
    auto d = read(std::string(kHostHead) + "<g q:layer='L'><path d='" + c.d +
                  "' q:d='0 10 1;20 10 1;20 0 1;0 0 1;' q:closed='1' fill='#000000' stroke='none' q:paint='1 0' "
                  "q:fill='gray 1' q:stroke='gray 0' q:line='1 0 0 4' q:dash='0' q:flags='0 0 0 0 0 800' /></g></svg>");
    ASSERT_TRUE(d);
    std::vector<ArtObject*> paths = artOf(*d, kPathArt);
    ASSERT_EQ(paths.size(), 1u);
    const AIRealRect r = segmentBounds(paths[0]->segments, true);
    EXPECT_NEAR(r.left, c.left, 1e-9);
    EXPECT_NEAR(r.bottom, c.bottom, 1e-9);
    EXPECT_NEAR(r.right - r.left, 20, 1e-9);
  }
}

// A host text keeps its story; one an editor moved by its transform moves; an editor's
// copy of the transform with its numbers rounded leaves the text where it was.
TEST_F(DocTest, HostTextsFollowTheTransformAnEditorWrote) {
  const auto text = [](const std::string& transform) {
    return "<text q:type='text' q:kind='0' q:orient='0' q:matrix='1 0 0 1 10.123456789 20' q:story='0' " +
           transform +
           " q:serial='0'><q:story text='Hi' para='0 ' frames='0 '><q:run len='2' font='' size='10' tracking='0' "
           "scale='1 1' leading='auto' fill='gray 1' overprint='0' /></q:story></text>";
  };
  const struct {
    const char* transform;
    double tx, ty;
  } cases[] = {{"transform='matrix(1 0 0 1 10.123456789 -20)'", 10.123456789, 20},
               {"transform='translate(10.12346,-20)'", 10.123456789, 20},
               {"", 10.123456789, 20},
               {"transform='translate(15,-30)'", 15, 30},
               // Moved by its place, as editors store a move of a text without a transform.
               {"x='15' y='-30'", 15, 30},
               {"transform='matrix(2 0 0 2 10 -20)'", 10, 20}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.transform);
    auto d = read(std::string(kHostHead) + "<g q:layer='L'>" + text(c.transform) + "</g></svg>");
    ASSERT_TRUE(d);
    std::vector<ArtObject*> texts = artOf(*d, kTextFrameArt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text->story->text, u"Hi");
    EXPECT_NEAR(texts[0]->text->matrix.tx, c.tx, 1e-9);
    EXPECT_NEAR(texts[0]->text->matrix.ty, c.ty, 1e-9);
  }
}

// Texts pasted from other host documents bring stories of the same numbers: each is
// its own story, and a thread still joins the frames of its document.
TEST_F(DocTest, StoriesOfPastedTextsAreNumberedAnew) {
  const auto frame = [](int serial, const std::string& story) {
    return "<text q:type='text' q:kind='0' q:orient='0' q:matrix='1 0 0 1 10 " + std::to_string(10 + serial * 10) +
           "' q:story='0' q:serial='" + std::to_string(serial) + "'>" + story + "</text>";
  };
  const auto story = [](const std::string& text, const std::string& frames) {
    return "<q:story text='" + text + "' para='0 ' frames='" + frames + "'><q:run len='" +
           std::to_string(text.size()) +
           "' font='' size='10' tracking='0' scale='1 1' leading='auto' fill='gray 1' overprint='0' /></q:story>";
  };
  const std::string svg = std::string(kHostHead) + "<g q:layer='L'>" + frame(0, story("first", "0 ")) +
                          "<g q:type='group'>" + frame(0, story("second", "0 1 ")) + frame(1, "") + "</g>" +
                          frame(0, story("third", "0 ")) + "</g></svg>";
  auto d = read(svg);
  ASSERT_TRUE(d);
  std::vector<ArtObject*> texts = artOf(*d, kTextFrameArt);
  ASSERT_EQ(texts.size(), 4u);
  std::vector<std::u16string> shown;
  for (ArtObject* t : texts) shown.push_back(t->text->story->text);
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"first", u"second", u"second", u"third"}));
  EXPECT_EQ(texts[1]->text->story, texts[2]->text->story);
  EXPECT_EQ(texts[1]->text->story->frames.size(), 2u);
}

// What an editor adds to a host document is read as in a plain SVG, inside the host's
// layers and outside them.
TEST_F(DocTest, PlainElementsInAHostDocumentAreRead) {
  const std::string svg = std::string(kHostHead) +
                          "<g q:layer='L'><rect id='box' x='10' y='-30' width='20' height='10' />"
                          "<text x='5' y='-50' font-size='10'>Hi</text></g>"
                          "<defs /><g inkscape:groupmode='layer' inkscape:label='Drawn'><circle cx='50' cy='-50' r='5' />"
                          "</g></svg>";
  auto d = read(svg);
  ASSERT_TRUE(d);
  std::vector<ArtObject*> paths = artOf(*d, kPathArt);
  ASSERT_EQ(paths.size(), 2u);
  EXPECT_EQ(paths[0]->name, "box");
  const AIRealRect r = segmentBounds(paths[0]->segments, true);
  EXPECT_NEAR(r.left, 10, 1e-9);
  EXPECT_NEAR(r.top, 30, 1e-9);
  EXPECT_NEAR(r.right, 30, 1e-9);
  EXPECT_NEAR(r.bottom, 20, 1e-9);
  std::vector<ArtObject*> texts = artOf(*d, kTextFrameArt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text->story->text, u"Hi");
  // The editor's layer outside the host's joins the layer below it, as a group named by its label.
  ASSERT_EQ(d->layers.size(), 1u);
  EXPECT_EQ(paths[1]->parent->name, "Drawn");
}

// An element's label names it before its id; the host's tags written inside plain
// elements are read; the host's own objects keep their names unless an editor
// labelled them.
TEST_F(DocTest, LabelsIdsAndHandWrittenTagsOfEditorsAreRead) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1' "
      "xmlns:inkscape='http://www.inkscape.org/namespaces/inkscape' width='100' height='100'>"
      "<rect id='rect5' inkscape:label='frame' width='5' height='5'><q:tag name='K' type='string' value='V' /></rect>"
      "<text id='name' x='1' y='20'><q:tag name='ZLM_kvrpd_Assign_L' type='string' value='1' />Name</text>"
      "<g q:type='group' id='g9' q:name='kept'><rect width='1' height='1' /></g>"
      "<g q:type='group' id='g10' inkscape:label='barcode'><rect width='1' height='1' /></g>"
      "<g q:type='group' id='g11'><rect width='1' height='1' /></g></svg>";
  auto d = read(svg);
  ASSERT_TRUE(d);
  std::vector<std::string> names;
  for (ArtObject* a : artOf(*d, kAnyArt))
    if (!a->layerOfGroup && a->type != kPathArt) names.push_back(a->name);
  EXPECT_EQ(names, (std::vector<std::string>{"name", "kept", "barcode", "g11"}));
  std::vector<ArtObject*> paths = artOf(*d, kPathArt);
  ASSERT_FALSE(paths.empty());
  EXPECT_EQ(paths[0]->name, "frame");
  ASSERT_NE(findTag(paths[0], "K"), nullptr);
  EXPECT_EQ(findTag(paths[0], "K")->s, "V");
  std::vector<ArtObject*> texts = artOf(*d, kTextFrameArt);
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_NE(findTag(texts[0], "ZLM_kvrpd_Assign_L"), nullptr);
  EXPECT_EQ(texts[0]->text->story->text, u"Name");
}

// Editors write a carriage return back as the character itself, which XML reads as a
// line feed: texts holding one are written in a form without it, and files of the
// earlier form still read.
TEST_F(DocTest, ParagraphsSurviveAnEditorsResave) {
  AIArtHandle t = nullptr;
  ASSERT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {10, 100}, &t), kNoErr);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  const std::u16string text = u"商品\rline two\ttab\nfeed";
  r.InsertAfter(text);
  t->name = "a\rb";
  const std::string svg = host::writeDocumentToString(*doc);
  EXPECT_EQ(svg.find("&#13;"), std::string::npos);
  // What such an editor writes back: character references as the characters.
  std::string resaved = svg;
  for (const auto& [ref, c] : {std::pair{"&#13;", "\r"}, {"&#10;", "\n"}, {"&#9;", "\t"}})
    for (size_t at; (at = resaved.find(ref)) != std::string::npos;) resaved.replace(at, std::string(ref).size(), c);
  for (const std::string& file : {svg, resaved}) {
    auto d = read(file);
    ASSERT_TRUE(d);
    std::vector<ArtObject*> texts = artOf(*d, kTextFrameArt);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text->story->text, text);
    EXPECT_EQ(texts[0]->name, "a\rb");
  }
  // A text of two paragraphs without a carriage return is written as it always was.
  const std::string before = std::string(kHostHead) +
                             "<g q:layer='L'><text q:type='text' q:kind='0' q:orient='0' q:matrix='1 0 0 1 0 0' "
                             "q:story='0' q:serial='0'><q:story text='A&#13;B' para='0 0 ' frames='0 '><q:run len='3' "
                             "font='' size='10' tracking='0' scale='1 1' leading='auto' fill='gray 1' overprint='0' />"
                             "</q:story></text></g></svg>";
  auto old = read(before);
  ASSERT_TRUE(old);
  EXPECT_EQ(artOf(*old, kTextFrameArt)[0]->text->story->text, u"A\rB");
}

// Shapes and texts as editors write them: rounded corners, dashes, texts placed by
// their lines.
TEST_F(DocTest, EditorsShapesAndTextsAreReadAsDrawn) {
  const std::string svg =
      "<svg xmlns='http://www.w3.org/2000/svg' width='200' height='100' viewBox='0 0 200 100'>"
      "<rect x='10' y='10' width='40' height='20' rx='5' style='fill:none;stroke:#000;stroke-width:2;"
      "stroke-dasharray:4,2,1;stroke-dashoffset:1' />"
      "<text style='font-size:10px'><tspan x='60' y='20'>one</tspan><tspan x='60' y='35'>two</tspan>"
      "<tspan x='60' y='50'>three</tspan></text></svg>";
  auto d = read(svg);
  ASSERT_TRUE(d);
  std::vector<ArtObject*> paths = artOf(*d, kPathArt);
  ASSERT_EQ(paths.size(), 1u);
  EXPECT_EQ(paths[0]->segments.size(), 8u);
  const AIRealRect r = segmentBounds(paths[0]->segments, true);
  EXPECT_NEAR(r.left, 10 * 0.75, 1e-6);
  EXPECT_NEAR(r.right, 50 * 0.75, 1e-6);
  EXPECT_NEAR(r.top, 75 - 10 * 0.75, 1e-6);
  EXPECT_NEAR(r.bottom, 75 - 30 * 0.75, 1e-6);
  const AIDashStyle& dash = paths[0]->style->stroke.dash;
  ASSERT_EQ(dash.length, 6);  // an odd list repeats
  const double want[] = {4, 2, 1, 4, 2, 1};
  for (int i = 0; i < 6; ++i) EXPECT_NEAR(dash.array[i], want[i] * 0.75, 1e-9);
  EXPECT_NEAR(dash.offset, 0.75, 1e-9);
  std::vector<ArtObject*> texts = artOf(*d, kTextFrameArt);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0]->text->story->text, u"one\rtwo\rthree");
  // The first line's place, and the lines' distance as the leading.
  EXPECT_NEAR(texts[0]->text->matrix.tx, 60 * 0.75, 1e-9);
  EXPECT_NEAR(texts[0]->text->matrix.ty, 75 - 20 * 0.75, 1e-9);
  for (const CharRun& run : texts[0]->text->story->runs) {
    EXPECT_FALSE(run.features.autoLeading);
    EXPECT_NEAR(run.features.leading, 15 * 0.75, 1e-9);
  }
}

}  // namespace
}  // namespace quox::test
