// The writer's shorter forms: a path segment whose handles lie on its anchor written as
// its anchor alone, and SVG's initial line cap, join and miter limit left out. Files in
// either form read to the same document, and viewers draw them as before.
#include <cmath>
#include <set>

#include <pugixml.hpp>

#include "host/io/document_file.h"
#include "host/io/svg_common.h"
#include "tests/host/doc_builder.h"
#include "tests/host/doc_fixture.h"
#include "tests/support/svg_view.h"

namespace quox::test {

namespace {

// The count of numbers in each ";"-ended piece of a segment text.
std::vector<size_t> numbersPerSegment(std::string_view text) {
  std::vector<size_t> counts;
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = text.find(';', start);
    std::vector<double> v;
    EXPECT_TRUE(host::svg::parseNumbers(text.substr(start, end - start), v));
    counts.push_back(v.size());
    start = end + 1;
  }
  return counts;
}

AIPathSegment corner(double x, double y) { return {{x, y}, {x, y}, {x, y}, true}; }

}  // namespace

TEST(SvgSegments, HandlesOnTheAnchorAreWrittenAsTheAnchorAloneAndReadBackExactly) {
  const double third = 1 / 3.0, next = std::nextafter(third, 1.0);
  const struct {
    const char* name;
    std::vector<AIPathSegment> segments;
    std::vector<size_t> numbers;
  } cases[] = {
      {"bar", {corner(16.454488188976377, 97.43874015748031), corner(16.454488188976377, 55.76944881889764)}, {3, 3}},
      {"smooth point without handles", {{{1, 2}, {1, 2}, {1, 2}, false}}, {3}},
      {"in handle only", {{{1, 2}, {0, 2}, {1, 2}, true}}, {7}},
      {"out handle only", {{{1, 2}, {1, 2}, {1, 3}, false}}, {7}},
      {"handle one step off", {{{third, 1}, {next, 1}, {third, 1}, true}, {{1, third}, {1, third}, {1, next}, true}}, {7, 7}},
      {"signed zeros", {{{0, -0.0}, {-0.0, 0}, {0, 0}, true}}, {3}},
      {"curve, then corners", {{{300, 700}, {290, 690}, {310, 710}, false}, corner(-4e-5, 1e21), corner(7, 7)}, {7, 3, 3}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string text = host::svg::segmentsText(c.segments);
    EXPECT_EQ(numbersPerSegment(text), c.numbers) << text;
    std::vector<AIPathSegment> back;
    ASSERT_TRUE(host::svg::parseSegments(text, back)) << text;
    ASSERT_EQ(back.size(), c.segments.size());
    for (size_t i = 0; i < back.size(); ++i) EXPECT_EQ(back[i], c.segments[i]) << i;
  }
}

TEST(SvgSegments, SevenOrThreeNumbersASegmentAndNothingElse) {
  const struct {
    const char* text;
    size_t segments;  // 0 with ok false: refused
    bool ok;
  } cases[] = {
      {"", 0, true},
      {"1 2 3 4 5 6 0;", 1, true},
      {"1 2 1;", 1, true},
      {"1 2 1;3 4 5 6 7 8 0;9 10 0;", 3, true},
      {"1 2 1", 1, true},                      // the last ";" left out
      {"1,2,1;\n3\t4 0; ", 2, true},           // the separators numbers always took
      {"1 2 1;;3 4 0;", 2, true},              // an empty piece passed over
      {"1 2;", 0, false},
      {"1 2 3 4;", 0, false},
      {"1 2 3 4 5 6;", 0, false},
      {"1 2 3 4 5 6 7 8;", 0, false},
      {"1 2 3 4 5 6 0 1 2 3 4 5 6 0;", 0, false},  // two segments run together
      {"1 2 3 4 5 6 0 1 2 1;", 0, false},
      {"1 2 1;3 4;", 0, false},
      {"1 2 x;", 0, false},
      {"1 2 nan;", 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<AIPathSegment> out;
    EXPECT_EQ(host::svg::parseSegments(c.text, out), c.ok);
    if (c.ok) EXPECT_EQ(out.size(), c.segments);
  }
}

using SvgShortForms = DocTest;

namespace {
const std::string kFileHead =
    "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1'><metadata>"
    "<q:document colorModel='2' rulerUnits='3' bleed='0 0 0 0' canvas='0 10 10 0' view='0 10 10 0 1' "
    "pageTiling='0 10 10 0'/><q:artboard rect='0 10 10 0' name='a'/></metadata><g q:layer='L'>";
const std::string kPathStyle =
    " q:paint='0 1' q:fill='gray 0' q:stroke='gray 1' q:line='0.5 0 0 4' q:dash='0' q:flags='0 0 0 0 0 800'";
std::string areaText(const std::string& path) {
  return "<text q:type='text' q:kind='1' q:orient='0' q:matrix='1 0 0 1 0 0' q:path='" + path +
         "' q:pathClosed='1' q:story='0' q:serial='0'><q:story text='ab' para='0' frames='0'>"
         "<q:run len='2' scale='1 1' size='12'/></q:story></text>";
}
}  // namespace

TEST_F(SvgShortForms, OlderAndShorterFilesReadToTheSameDocument) {
  const struct {
    const char* name;
    std::string older, shorter;
  } cases[] = {
      {"path",
       "<path q:d='10 98 10 98 10 98 1;73.5 98 73.5 98 73.5 98 1;73.5 52 80 52 73.5 52 0;'" + kPathStyle + "/>",
       "<path q:d='10 98 1;73.5 98 1;73.5 52 80 52 73.5 52 0;'" + kPathStyle + "/>"},
      {"compound member",
       "<path q:type='compound'" + kPathStyle + "><q:member q:d='1 1 1 1 1 1 1;2 2 2 2 2 2 0;'" + kPathStyle +
           "/></path>",
       "<path q:type='compound'" + kPathStyle + "><q:member q:d='1 1 1;2 2 0;'" + kPathStyle + "/></path>"},
      {"area text", areaText("0 9 0 9 0 9 1;9 9 9 9 9 9 1;9 0 9 0 9 0 1;"), areaText("0 9 1;9 9 1;9 0 1;")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<host::Document> older, shorter;
    std::string message;
    ASSERT_EQ(host::readDocumentFromMemory(kFileHead + c.older + "</g></svg>", ".", &older, &message), kNoErr)
        << message;
    ASSERT_EQ(host::readDocumentFromMemory(kFileHead + c.shorter + "</g></svg>", ".", &shorter, &message), kNoErr)
        << message;
    EXPECT_EQ(host::writeDocumentToString(*shorter), host::writeDocumentToString(*older));
  }
  // Counts that are neither form are refused with the reader's message.
  for (const auto& [body, says] : {std::pair<std::string, const char*>{"<path q:d='1 2 3 4 5;'" + kPathStyle + "/>",
                                                                       "bad path data"},
                                   {"<path q:d='1 2 1 3 4 5 6 7 8 0;'" + kPathStyle + "/>", "bad path data"},
                                   {areaText("0 9 1;9 9;"), "bad text path"}}) {
    SCOPED_TRACE(body);
    std::unique_ptr<host::Document> d;
    std::string message;
    EXPECT_EQ(host::readDocumentFromMemory(kFileHead + body + "</g></svg>", ".", &d, &message), kBadDocumentFileErr);
    EXPECT_NE(message.find(says), std::string::npos) << message;
  }
}

// The host reads a path's line style from q:line, with SVG's attributes left out (its
// initial values); where SVG's attributes beside it say otherwise, an editor changed
// them after the host wrote them and they are what viewers draw: they are taken. Plain
// SVG from other editors takes SVG's initial values where it gives none.
TEST_F(SvgShortForms, LineStylesReadFromTheHostsOwnAttributeAndPlainSvgsDefaults) {
  const std::string plainHead = "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>";
  const struct {
    std::string file;
    AILineCap cap;
    AILineJoin join;
    double miterLimit;
  } cases[] = {
      {kFileHead + "<path q:d='1 1 1;5 5 1;' q:paint='0 1' q:fill='gray 0' q:stroke='gray 1' q:line='2 1 2 10' "
                   "q:dash='0' q:flags='0 0 0 0 0 800'/></g></svg>",
       AILineCap::kAIRoundCap, AILineJoin::kAIBevelJoin, 10},
      {kFileHead + "<path q:d='1 1 1;5 5 1;' stroke='#000000' stroke-width='2' stroke-linecap='round' "
                   "stroke-linejoin='round' stroke-miterlimit='9' q:paint='0 1' q:fill='gray 0' q:stroke='gray 1' "
                   "q:line='2 0 0 4' q:dash='0' q:flags='0 0 0 0 0 800'/></g></svg>",
       AILineCap::kAIRoundCap, AILineJoin::kAIRoundJoin, 9},
      {plainHead + "<path d='M0 0L10 10' stroke='#000000' fill='none'/></svg>", AILineCap::kAIButtCap,
       AILineJoin::kAIMiterJoin, 4},
      {plainHead + "<g stroke-linecap='square' stroke-miterlimit='7'><path d='M0 0L10 10' stroke='#000000' "
                   "stroke-linejoin='round' fill='none'/></g></svg>",
       AILineCap::kAIProjectingCap, AILineJoin::kAIRoundJoin, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::unique_ptr<host::Document> d;
    std::string message;
    ASSERT_EQ(host::readDocumentFromMemory(c.file, ".", &d, &message), kNoErr) << message;
    std::vector<ArtObject*> paths;
    for (ArtObject* a = d->layers.front()->group->firstChild; a; a = a->firstChild ? a->firstChild : a->below)
      if (a->type == kPathArt) paths.push_back(a);
    ASSERT_EQ(paths.size(), 1u);
    EXPECT_TRUE(paths[0]->style->strokePaint);
    EXPECT_EQ(paths[0]->style->stroke.cap, c.cap);
    EXPECT_EQ(paths[0]->style->stroke.join, c.join);
    EXPECT_EQ(paths[0]->style->stroke.miterLimit, c.miterLimit);
  }
}

// The whole rich document: its file turned into the older form reads back to the same
// document, and no element around a path sets the line properties left out.
TEST_F(SvgShortForms, ARichDocumentReadsTheSameFromEitherForm) {
  buildRichDocument(testDataDir());
  const std::string shorter = host::writeDocumentToString(*doc);
  const std::string older = svgInOlderForm(shorter);
  ASSERT_LT(shorter.size(), older.size());
  std::unique_ptr<host::Document> back;
  std::string message;
  ASSERT_EQ(host::readDocumentFromMemory(older, "/tmp", &back, &message), kNoErr) << message;
  EXPECT_EQ(host::writeDocumentToString(*back), shorter);

  pugi::xml_document x;
  ASSERT_TRUE(x.load_string(shorter.c_str()));
  std::set<std::string> carriers;
  struct Walk : pugi::xml_tree_walker {
    std::set<std::string>* carriers;
    bool for_each(pugi::xml_node& n) override {
      for (const char* a : {"stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "style", "class"})
        if (n.attribute(a)) carriers->insert(n.name());
      return true;
    }
  } walk;
  walk.carriers = &carriers;
  x.traverse(walk);
  EXPECT_EQ(carriers, (std::set<std::string>{"path"}));  // the curve's round cap and bevel join
}

// What a viewer draws of a stroke in each line style is what SVG's own attributes for
// that style draw: a written value left out must be SVG's initial one.
TEST_F(SvgShortForms, StrokesDrawInAViewerAsTheirLineStyleSays) {
  const struct {
    AILineCap cap;
    AILineJoin join;
    double miterLimit;
    const char* svg;  // the same style in SVG's attributes, all three given
  } cases[] = {
      {AILineCap::kAIButtCap, AILineJoin::kAIMiterJoin, 4, "butt miter 4"},
      {AILineCap::kAIRoundCap, AILineJoin::kAIMiterJoin, 4, "round miter 4"},
      {AILineCap::kAIProjectingCap, AILineJoin::kAIMiterJoin, 4, "square miter 4"},
      {AILineCap::kAIButtCap, AILineJoin::kAIRoundJoin, 4, "butt round 4"},
      {AILineCap::kAIButtCap, AILineJoin::kAIBevelJoin, 4, "butt bevel 4"},
      {AILineCap::kAIButtCap, AILineJoin::kAIMiterJoin, 1.5, "butt miter 1.5"},
      {AILineCap::kAIRoundCap, AILineJoin::kAIBevelJoin, 10, "round bevel 10"},
  };
  // A V of 60 degrees: the join's miter is two widths long, kept at a limit of 4, cut at 1.5.
  const AIPathSegment v[3] = {corner(150, 600), corner(250, 427), corner(350, 600)};
  AIArtHandle art = nullptr;
  ASSERT_EQ(sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &art), kNoErr);
  ASSERT_EQ(sAIPath->SetPathSegmentCount(art, 3), kNoErr);
  ASSERT_EQ(sAIPath->SetPathSegments(art, 0, 3, v), kNoErr);
  const AIRealRect page = doc->artboards.front().rect;
  const int width = int(page.right - page.left), height = int(page.top - page.bottom);
  std::vector<uint32_t> initial;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.svg);
    AIPathStyle s;
    sAIPathStyle->GetPathStyle(art, &s, nullptr);
    s.fillPaint = false;
    s.strokePaint = true;
    s.stroke.color = makeGray(1);
    s.stroke.width = 20;
    s.stroke.cap = c.cap;
    s.stroke.join = c.join;
    s.stroke.miterLimit = c.miterLimit;
    ASSERT_EQ(sAIPathStyle->SetPathStyle(art, &s), kNoErr);
    char words[3][16];
    ASSERT_EQ(std::sscanf(c.svg, "%15s %15s %15s", words[0], words[1], words[2]), 3);
    char expected[512];
    std::snprintf(expected, sizeof expected,
                  "<svg xmlns='http://www.w3.org/2000/svg' width='%dpt' height='%dpt' viewBox='%g %g %d %d'>"
                  "<path d='M150 -600L250 -427L350 -600' fill='none' stroke='#000000' stroke-width='20' "
                  "stroke-linecap='%s' stroke-linejoin='%s' stroke-miterlimit='%s'/></svg>",
                  width, height, page.left, -page.top, width, height, words[0], words[1], words[2]);
    const SvgPixels written = renderSvgWithLibrsvg(host::writeDocumentToString(*doc), width, height);
    const SvgPixels wanted = renderSvgWithLibrsvg(expected, width, height);
    ASSERT_EQ(written.error, "");
    ASSERT_EQ(wanted.error, "");
    EXPECT_TRUE(written.argb == wanted.argb);
    // Each style draws differently from the initial one, so a lost value shows.
    if (initial.empty()) initial = written.argb;
    else EXPECT_FALSE(written.argb == initial);
  }
}

}  // namespace quox::test
