// Text through the suites: fonts, point/area/path layout from real metrics, edits, outlines.
#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <functional>

#include "host/io/fonts.h"
#include "host/model/text_edit.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"
#include "host/sdk/AIText.h"
#include "host/sdk/AITextLimits.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {

using Text = DocTest;

namespace {
// A missing font is recorded as a failure and null comes back, so the test goes on; a caller that
// can't go on without the key asserts it. An ASSERT can't stand here, since it returns no value.
AIFontKey font(const char* name) {
  AIFontKey f = nullptr;
  EXPECT_EQ(sAIFont->FindFont(name, &f), kNoErr) << name;
  return f;
}

// Sets just the font and size over the whole text of t; features left unset in cf keep the values
// the text has. The range is fetched here, so text has to be inserted before this is called.
void setFont(AIArtHandle t, AIFontKey f, double size) {
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  ATE::ICharFeatures cf;
  cf.SetFont(f);
  cf.SetFontSize(size);
  r.SetLocalCharFeatures(cf);
}

// The text goes in first and is styled after, as setFont works on the characters already there.
// The default anchor of 100, 100 is the origin the bounds checks below count from: the left end of
// the first baseline for horizontal text.
AIArtHandle pointText(const std::u16string& s, AIFontKey f, double size, AIRealPoint at = {100, 100}) {
  AIArtHandle t = nullptr;
  EXPECT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, at, &t), kNoErr);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  r.InsertAfter(s);
  setFont(t, f, size);
  return t;
}
}  // namespace

// Rests on the fonts installed where the tests run: a failure here explains failures in the layout
// tests below, which use the same faces.
TEST_F(Text, OCRBIsListedUnderItsBarcodeNameAndJapaneseFaceIsInstalled) {
  AIFontKey ocrb = font("OCRB");
  AIFontKey regular = font("OCRB-Regular");
  ASSERT_TRUE(ocrb && regular);
  AIFontInfo info;
  sAIFont->GetFontInfo(ocrb, &info);
  EXPECT_TRUE(info.openType);
  EXPECT_FALSE(info.trueType);
  AIFontKey ipa = font("IPAGothic");
  ASSERT_TRUE(ipa);
  sAIFont->GetFontInfo(ipa, &info);
  EXPECT_TRUE(info.trueType);
  AIBoolean has = false;
  sAIFont->HasGlyph(ipa, U'日', &has);
  EXPECT_TRUE(has);
  sAIFont->HasGlyph(ocrb, U'日', &has);
  EXPECT_FALSE(has);
  // Asking for a single character's advance doesn't fall back to another face: the glyph is
  // reported missing. Layout does substitute, as the yen sign test below shows. Advances are in
  // ems, so 0.5 is half the font size.
  AIReal adv = 0;
  EXPECT_EQ(sAIFont->GetCharAdvance(ocrb, U'日', &adv), kGlyphMissingErr);
  EXPECT_EQ(sAIFont->GetCharAdvance(ocrb, U'0', &adv), kNoErr);
  EXPECT_GT(adv, 0.5);
  AIFontKey none = nullptr;
  EXPECT_EQ(sAIFont->FindFont("No Such Font", &none), kFontNotFoundErr);
  // Room for three characters and the terminator. A name that doesn't fit is still a success, not
  // an error.
  char name[4];
  EXPECT_EQ(sAIFont->GetFontName(regular, name, sizeof name), kNoErr);
  EXPECT_STREQ(name, "OCR");  // cut to the buffer
}

// Bounds come from the font's metrics and not from the ink: seven advances wide, and from ascent
// to descent about the baseline at y 100. Metrics are per em, so each is multiplied by the size of
// 10; the descent is a positive distance downwards.
TEST_F(Text, PointTextWidthComesFromTheFontsAdvances) {
  AIFontKey ocrb = font("OCRB");
  AIArtHandle t = pointText(u"4901234", ocrb, 10);
  AIReal adv = 0;
  sAIFont->GetCharAdvance(ocrb, U'0', &adv);  // OCR-B is monospaced
  AIRealRect b;
  sAIArt->GetArtBounds(t, &b);
  EXPECT_NEAR(b.left, 100, 1e-6);
  EXPECT_NEAR(b.right - b.left, 7 * adv * 10, 1e-6);
  AIReal asc, desc;
  sAIFont->GetFontMetrics(ocrb, &asc, &desc);
  EXPECT_NEAR(b.top, 100 + asc * 10, 1e-6);
  EXPECT_NEAR(b.bottom, 100 - desc * 10, 1e-6);
  // Tracking and horizontal scale widen it.
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  ATE::ICharFeatures cf;
  // Tracking is in thousandths of an em: 100 at size 10 adds 1 point between characters, so seven
  // digits have six gaps and gain 6. The scale of 2 doubles the advances, 7 * adv * 20, and leaves
  // the tracking as it is.
  cf.SetTracking(100);
  cf.SetHorizontalScale(2);
  r.SetLocalCharFeatures(cf);
  sAIArt->GetArtBounds(t, &b);
  EXPECT_NEAR(b.right - b.left, 7 * adv * 20 + 6 * 1.0, 1e-6);
}

// Advances are read from each face's metrics table without loading the glyph; they are
// what loading the glyph gives, for every installed face (OCR-B's CFF outlines, the
// Japanese face, the TrueType faces).
TEST_F(Text, GlyphAdvancesAreThoseOfTheLoadedGlyphs) {
  // Counts the faces really opened. Without the check at the end, a machine where no face opens
  // would pass with nothing compared.
  int faces = 0;
  for (const host::FontRecord* f : host::fontList()) {
    FT_Face face = host::faceOf(f);
    if (!face) continue;
    ++faces;
    // The face is shared with cairo, which leaves its last text's transform (a rotation,
    // a scale) set on it; loading applies that to the advance, the metrics table never.
    FT_Set_Transform(face, nullptr, nullptr);
    // At most the first 300 glyphs of a face, which bounds the work for large Japanese faces; a
    // smaller face is checked to its last glyph.
    const long glyphs = std::min<long>(face->num_glyphs, 300);
    for (long g = 0; g < glyphs; ++g) {
      // Taken before the load below, so the value can't come from the slot that loading this glyph
      // fills.
      const double advance = host::glyphAdvance(f, unsigned(g));
      // Without scaling FreeType gives the advance in font units; dividing by the units per em
      // makes it a fraction of the size, as glyphAdvance returns. The two are compared exactly,
      // with no tolerance.
      ASSERT_EQ(FT_Load_Glyph(face, FT_UInt(g), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), 0) << f->name << " " << g;
      EXPECT_EQ(advance, double(face->glyph->advance.x) / face->units_per_EM) << f->name << " glyph " << g;
    }
  }
  EXPECT_GT(faces, 1);
}

// Baselines are measured from the anchor with y upwards, so the second line of size 10 lies at
// -12. Right justified point text ends at its anchor, which puts the right edge of the bounds at x
// 100.
TEST_F(Text, ParagraphsStackByAutoLeadingAndJustify) {
  AIArtHandle t = pointText(u"AB\rA", font("OCRB"), 10);
  ATE::ITextFrame f(t);
  auto lines = f.GetTextLines();
  ASSERT_EQ(lines.size(), 2u);
  // The return belongs to the line it ends, so the ranges of the lines together cover the story
  // without a gap.
  EXPECT_EQ(lines[0].GetTextRange().GetContents(), u"AB\r");
  EXPECT_NEAR(lines[1].GetBaseline(), -12, 1e-9);  // 1.2 x size
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  ATE::IParaFeatures pf;
  pf.SetJustification(ATE::kRightJustify);
  r.SetLocalParaFeatures(pf);
  AIRealRect b;
  sAIArt->GetArtBounds(t, &b);
  EXPECT_NEAR(b.right, 100, 1e-6);
}

// The frame's range holds what the frame shows, while the range fetched from the text covers the
// whole story; the difference between the two is the overflow that threading hands on.
TEST_F(Text, AreaTextWrapsAtTheFrameWidthAndStopsAtItsHeight) {
  AIArtHandle box = rect(0, 100, 60, 70);  // 60 wide, 30 high
  AIArtHandle t = nullptr;
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box, &t), kNoErr);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  r.InsertAfter(u"AAA BBB CCC DDD EEE FFF GGG");
  setFont(t, font("OCRB"), 10);
  ATE::ITextFrame f(t);
  auto lines = f.GetTextLines();
  ASSERT_FALSE(lines.empty());
  for (auto& l : lines) EXPECT_LE(l.GetWidth(), 60 + 1e-9);
  // The space at the break stays with the line before it, so the next line begins with a letter.
  EXPECT_EQ(lines[0].GetTextRange().GetContents(), u"AAA BBB ");
  EXPECT_LT(lines.size(), 5u);
  EXPECT_TRUE(f.GetStory().IsOverflowing());
  int32_t shown = f.GetTextRange().GetSize();
  EXPECT_LT(shown, r.GetSize());
  // A second frame threaded after it takes the rest.
  AIArtHandle box2 = rect(0, 60, 60, 0);
  AIArtHandle t2 = nullptr;
  sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box2, &t2);
  ASSERT_EQ(sAITextFrame->ThreadTextFrames(t, t2), kNoErr);
  EXPECT_FALSE(f.GetStory().IsOverflowing());
  // The second frame starts at the very character where the first one stopped: none is lost or
  // shown twice at the join.
  EXPECT_EQ(ATE::ITextFrame(t2).GetTextRange().GetStart(), shown);
  EXPECT_EQ(f.GetNext().GetArt(), t2);
}

TEST_F(Text, PathTextIsOneLineAsLongAsItsPath) {
  AIArtHandle line = nullptr;
  sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &line);
  // Both handles lie on their anchors, so the path is a straight line exactly 50 long.
  AIPathSegment s[2] = {{{0, 0}, {0, 0}, {0, 0}, true}, {{50, 0}, {50, 0}, {50, 0}, true}};
  sAIPath->SetPathSegmentCount(line, 2);
  sAIPath->SetPathSegments(line, 0, 2, s);
  AIArtHandle t = nullptr;
  ASSERT_EQ(sAITextFrame->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, line, &t), kNoErr);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  r.InsertAfter(u"0123456789");
  setFont(t, font("OCRB"), 10);
  auto lines = ATE::ITextFrame(t).GetTextLines();
  ASSERT_EQ(lines.size(), 1u);
  AIReal adv = 0;
  sAIFont->GetCharAdvance(font("OCRB"), U'0', &adv);
  // Only whole characters fit, so the quotient is cut down. With an advance of 0.7, say, each
  // takes 7 points and 50 / 7 = 7.14 gives 7 of the ten; the rest don't wrap to a second line.
  EXPECT_EQ(lines[0].GetTextRange().GetSize(), int32_t(50 / (adv * 10)));
}

TEST_F(Text, EditsKeepFeaturesAndUndo) {
  AIArtHandle t = pointText(u"ABC", font("OCRB"), 10);
  // Closes the creation of the text as a command of its own, so the undo at the end takes back the
  // edits and leaves the text in place.
  doc->commitCommand();
  ATE::ITextRange r(t, 1, 2);
  r.Replace(u"日本");
  ATE::ITextRange all;
  sAITextFrame->GetATETextRange(t, &all);
  EXPECT_EQ(all.GetContentsUTF8(), "A日本C");
  // The assigned flag tells whether the whole range shares one value. It is true here because the
  // two new characters took size 10 from the text, and false once the first character has size 20.
  ATE::ICharFeatures f = all.GetUniqueCharFeatures();
  bool assigned = false;
  EXPECT_EQ(f.GetFontSize(&assigned), 10);
  EXPECT_TRUE(assigned);
  ATE::ITextRange(t, 0, 1).SetLocalCharFeatures([] {
    ATE::ICharFeatures c;
    c.SetFontSize(20);
    return c;
  }());
  // One character at size 20 and three at 10 make two runs.
  EXPECT_EQ(all.GetTextRuns().size(), 2u);
  all.GetUniqueCharFeatures().GetFontSize(&assigned);
  EXPECT_FALSE(assigned);
  // A single undo takes back both the replacement and the size change, as nothing was committed
  // between them. The range is fetched again afterwards because the text shrinks from four
  // characters to three.
  sAIUndo->UndoChanges();
  sAITextFrame->GetATETextRange(t, &all);
  EXPECT_EQ(all.GetContentsUTF8(), "ABC");
  EXPECT_EQ(all.GetTextRuns().size(), 1u);
}

namespace {
// Runs of the given lengths and sizes.
std::vector<host::CharRun> sizedRuns(std::initializer_list<std::pair<size_t, double>> list) {
  std::vector<host::CharRun> out;
  for (auto [length, size] : list) {
    host::CharRun r;
    r.length = length;
    // The other features keep their defaults, so two of these runs have equal features, and may
    // merge, exactly when their sizes match.
    r.features.size = size;
    out.push_back(r);
  }
  return out;
}
}  // namespace

// Runs after an edit: features applied to a range split the runs at its ends, and the
// normal form merges equal neighbours, drops empty runs and covers the text exactly.
TEST(StoryRuns, FeaturesAppliedToARangeThenNormalised) {
  // Take "across two runs": the range 1 to 5 splits 3 and 3 into 1, 2, 2 and 1; the middle two
  // become size 20 and merge into one of 4. Where the runs add up to less than the text, the last
  // one grows: 2 + 4 over 8 characters becomes 2 + 6. An empty range changes nothing inside a
  // text, but on an empty story it sets the size of the one run kept.
  const struct {
    const char* what;
    size_t textLength, start, end;
    std::vector<host::CharRun> before, after;  // sizes: the range's runs become 20
  } cases[] = {
      {"whole story", 6, 0, 6, sizedRuns({{2, 10}, {4, 12}}), sizedRuns({{6, 20}})},
      {"whole story, end past it", 6, 0, 99, sizedRuns({{2, 10}, {0, 11}, {4, 12}}), sizedRuns({{6, 20}})},
      {"middle of one run", 6, 2, 4, sizedRuns({{6, 10}}), sizedRuns({{2, 10}, {2, 20}, {2, 10}})},
      {"across two runs", 6, 1, 5, sizedRuns({{3, 10}, {3, 12}}), sizedRuns({{1, 10}, {4, 20}, {1, 12}})},
      {"empty range keeps the runs", 6, 3, 3, sizedRuns({{3, 10}, {3, 10}}), sizedRuns({{6, 10}})},
      {"runs short of the text grow", 8, 0, 2, sizedRuns({{2, 10}, {4, 12}}), sizedRuns({{2, 20}, {6, 12}})},
      {"runs past the text are cut", 3, 5, 6, sizedRuns({{2, 10}, {4, 12}}), sizedRuns({{2, 10}, {1, 12}})},
      {"empty text keeps one run", 0, 0, 0, sizedRuns({{0, 10}}), sizedRuns({{0, 20}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::Story s;
    s.text.assign(c.textLength, u'a');
    s.runs = c.before;
    host::applyFeatures(s, c.start, c.end, [](host::CharFeatures& f) { f.size = 20; });
    // Applying features may leave equal neighbours or lengths that don't match the text, so the
    // runs are compared in their normal form.
    s.normalise();
    EXPECT_EQ(s.runs, c.after);
  }
}

// Replaced text takes the features of the character before it; a story of one run keeps
// one run over its new text.
TEST(StoryRuns, TextReplacedThenNormalised) {
  // Take "replaced across them": the cut leaves 2 characters of size 10 and 2 of size 12, and the
  // three new ones follow a character of size 10, giving 5 and 2. Text put at the very start has
  // no character before it and takes the features of the first run.
  const struct {
    const char* what;
    size_t textLength, start, end;
    std::u16string text;
    std::vector<host::CharRun> before, after;
  } cases[] = {
      {"one run, its middle replaced", 6, 2, 4, u"xyz", sizedRuns({{6, 10}}), sizedRuns({{7, 10}})},
      {"one run, all of it removed", 6, 0, 6, u"", sizedRuns({{6, 10}}), sizedRuns({{0, 10}})},
      {"one run, text added at its end", 6, 6, 6, u"ab", sizedRuns({{6, 10}}), sizedRuns({{8, 10}})},
      {"an empty story filled", 0, 0, 0, u"abc", sizedRuns({{0, 10}}), sizedRuns({{3, 10}})},
      {"two runs, replaced across them", 6, 2, 4, u"xyz", sizedRuns({{3, 10}, {3, 12}}), sizedRuns({{5, 10}, {2, 12}})},
      {"two runs, text put before both", 6, 0, 0, u"ab", sizedRuns({{3, 10}, {3, 12}}), sizedRuns({{5, 10}, {3, 12}})},
      {"two runs, the second removed", 6, 3, 6, u"", sizedRuns({{3, 10}, {3, 12}}), sizedRuns({{3, 10}})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    host::Story s;
    s.text.assign(c.textLength, u'a');
    s.runs = c.before;
    // The story has one paragraph, hence one entry; none of the texts put in holds a return, so
    // the number of paragraphs stays the same.
    s.justification = {0};
    host::replaceRange(s, c.start, c.end, c.text);
    s.normalise();
    // Old length less the part removed plus the part put in: 6 - 2 + 3 = 7 in the first case.
    EXPECT_EQ(s.text.size(), c.textLength - (c.end - c.start) + c.text.size());
    EXPECT_EQ(s.runs, c.after);
  }
}

TEST_F(Text, AStoryIsBoundedAndAnEditPastTheBoundIsRefusedWhole) {
  AIArtHandle t = pointText(u"ABC", font("OCRB"), 10);
  ATE::ITextRange all;
  sAITextFrame->GetATETextRange(t, &all);
  // With the three characters already there this fills the story to exactly its bound.
  const std::u16string big(kMaxStoryCharacters - 3, u'x');
  // Up to the bound every edit is taken; one unit past it, none is and nothing changes.
  EXPECT_EQ(ATE::ITextRange(t, 3, 3).InsertAfter(big), kNoErr);
  // The four edits all run before the loop looks at the first result, so the size check after it
  // covers them together. Replacing one character by two counts by its net growth of one.
  for (ASErr got : {ATE::ITextRange(t, 0, 0).InsertAfter(u"y"), ATE::ITextRange(t, 0, 0).InsertBefore(u"y"),
                    ATE::ITextRange(t, 0, 1).Replace(u"yy"), ATE::ITextRange(t, 0, 0).Replace(std::u16string(5000000, u'z'))})
    EXPECT_EQ(got, kTextTooLongErr);
  sAITextFrame->GetATETextRange(t, &all);
  EXPECT_EQ(size_t(all.GetSize()), kMaxStoryCharacters);
  EXPECT_EQ(all.GetContents().substr(0, 4), u"ABCx");
  // At the bound an edit that doesn't lengthen the story is still taken: the limit is on the
  // resulting length, not on editing a full story.
  EXPECT_EQ(ATE::ITextRange(t, 0, 1).Replace(u"Z"), kNoErr);
  // Two area texts threaded would make one story over the bound.
  AIArtHandle a = nullptr, b = nullptr;
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, rect(0, 100, 60, 70), &a),
            kNoErr);
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, rect(0, 60, 60, 0), &b),
            kNoErr);
  // Each half fits by itself, but two of them come to one or two characters over the bound. The
  // refused threading must leave the frames unlinked.
  const std::u16string half(kMaxStoryCharacters / 2 + 1, u'h');
  EXPECT_EQ(ATE::ITextFrame(a).GetTextRange().InsertAfter(half), kNoErr);
  EXPECT_EQ(ATE::ITextFrame(b).GetTextRange().InsertAfter(half), kNoErr);
  EXPECT_EQ(sAITextFrame->ThreadTextFrames(a, b), kTextTooLongErr);
  EXPECT_TRUE(ATE::ITextFrame(a).GetNext().IsNull());
}

TEST_F(Text, OutlinesReplaceTheTextWithCompoundPathsOfTheSameExtent) {
  // Both digits have counters, so each needs several contours and becomes a compound path, one for
  // each character.
  AIArtHandle t = pointText(u"08", font("OCRB"), 20);
  const char* v = "Loc";
  // A tag set on the text must be found on the group of outlines, or whatever looks the art up by
  // its tag would lose it once the text is gone.
  sAITag->SetTag(t, "ZLM_kvrpd_Barcode", kTagString, v);
  AIRealRect tb;
  sAIArt->GetArtBounds(t, &tb);
  AIArtHandle g = nullptr;
  ASSERT_EQ(sAITextFrame->CreateOutline(t, &g), kNoErr);
  EXPECT_FALSE(sAIArt->ValidArt(t, true));
  auto kids = children(g);
  ASSERT_EQ(kids.size(), 2u);
  int16_t type;
  sAIArt->GetArtType(kids[0], &type);
  EXPECT_EQ(type, kCompoundPathArt);
  AIRealRect ob;
  sAIArt->GetArtBounds(g, &ob);
  // The ink lies inside the bounds of the text, which are made of advances, so the outlines may be
  // narrower but not wider. The check for half the width catches outlines that are collapsed or
  // drawn on top of each other.
  EXPECT_GE(ob.left, tb.left - 1e-6);
  EXPECT_LE(ob.right, tb.right + 1e-6);
  EXPECT_GT(ob.right - ob.left, 0.5 * (tb.right - tb.left));
  AIBoolean has = false;
  sAITag->HasTag(g, "ZLM_kvrpd_Barcode", &has);
  EXPECT_TRUE(has);
}

// OCR-B has no yen sign: the layout sets it in a face fontconfig substitutes for OCR-B
// that has it, so it takes room, draws ink and becomes an outline like its neighbours.
TEST_F(Text, ACharacterTheFaceLacksComesFromAFallbackFace) {
  AIFontKey ocrb = font("OCRB");
  // Starts as true so that a call which writes nothing fails the check below. That check is a
  // precondition: with a yen sign in the face itself no fallback would be tried.
  AIBoolean has = true;
  sAIFont->HasGlyph(ocrb, U'\u00A5', &has);
  ASSERT_FALSE(has) << "the installed OCR-B has a yen sign now";
  AIArtHandle t = pointText(u"\u00A5", ocrb, 20);
  const host::FrameLayout& layout = host::frameLayout(t);
  ASSERT_EQ(layout.lines.size(), 1u);
  ASSERT_EQ(layout.lines[0].glyphs.size(), 1u);
  // This refers into the layout of the text, so it is read before CreateOutline replaces that
  // text.
  const host::PlacedGlyph& g = layout.lines[0].glyphs[0];
  // Index 0 is a font's missing glyph. The index found has to be looked up in the fallback face,
  // since glyph numbers mean nothing outside their own font.
  EXPECT_NE(g.glyph, 0u);
  EXPECT_NE(g.font->name, "OCRB");
  EXPECT_EQ(host::glyphIndex(g.font, U'\u00A5'), g.glyph);
  AIRealRect b;
  sAIArt->GetArtBounds(t, &b);
  EXPECT_GT(b.right - b.left, 5);
  AIArtHandle outlines = nullptr;
  ASSERT_EQ(sAITextFrame->CreateOutline(t, &outlines), kNoErr);
  EXPECT_EQ(children(outlines).size(), 1u);
}

TEST_F(Text, VerticalTextRunsDownInColumnsFromTheRight) {
  AIFontKey ipa = font("IPAGothic");
  AIArtHandle t = nullptr;
  ASSERT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kVerticalTextOrientation, {100, 100}, &t), kNoErr);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  r.InsertAfter(u"縦書き\r二列");
  setFont(t, ipa, 10);
  AIRealRect b;
  sAIArt->GetArtBounds(t, &b);
  // Upright em squares: three down from the anchor, the second column 12 (auto leading) left.
  EXPECT_NEAR(b.top, 100, 1e-9);
  EXPECT_NEAR(b.bottom, 70, 1e-9);
  // A column is centred on its baseline: 100 plus and minus 5 for the first, 88 plus and minus 5
  // for the second, so the bounds run from 83 to 105.
  EXPECT_NEAR(b.right, 105, 1e-9);
  EXPECT_NEAR(b.left, 100 - 12 - 5, 1e-9);
  auto lines = ATE::ITextFrame(t).GetTextLines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NEAR(lines[1].GetBaseline(), -12, 1e-9);

  AIArtHandle box = rect(0, 50, 30, 0);  // 30 wide, 50 high
  AIArtHandle area = nullptr;
  ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kVerticalTextOrientation, box, &area), kNoErr);
  sAITextFrame->GetATETextRange(area, &r);
  r.InsertAfter(u"一二三四五六七八九十十一十二");
  setFont(area, ipa, 10);
  lines = ATE::ITextFrame(area).GetTextLines();
  // Columns stand at x 25 and 13, and a third at 1 would reach to -4. Each holds 50 / 10 = 5
  // characters, so ten of the fourteen show and the story overflows.
  ASSERT_EQ(lines.size(), 2u);  // a third column would cross the left edge
  EXPECT_EQ(lines[0].GetTextRange().GetSize(), 5);
  EXPECT_NEAR(lines[0].GetBaseline(), 25, 1e-9);  // the first column's centre
  EXPECT_TRUE(ATE::ITextFrame(area).GetStory().IsOverflowing());
}

// A search that edits a story between looks reads its lines without glyphs: they are
// the lines of the full layout, for every kind of frame and both orientations.
TEST_F(Text, LinesWithoutGlyphsAreThoseOfTheFullLayout) {
  auto inPath = [&](AIArtHandle shape, AITextOrientation o) {
    AIArtHandle t = nullptr;
    EXPECT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, o, shape, &t), kNoErr);
    return t;
  };
  AIArtHandle line = nullptr;
  sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &line);
  const AIPathSegment ends[2] = {{{0, 0}, {0, 0}, {0, 0}, true}, {{50, 0}, {50, 0}, {50, 0}, true}};
  sAIPath->SetPathSegmentCount(line, 2);
  sAIPath->SetPathSegments(line, 0, 2, ends);
  AIArtHandle onPath = nullptr;
  sAITextFrame->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, line, &onPath);
  AIArtHandle vertical = nullptr;
  sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kVerticalTextOrientation, {100, 100}, &vertical);
  AIArtHandle first = inPath(rect(0, 100, 60, 70), kHorizontalTextOrientation);
  AIArtHandle second = inPath(rect(0, 60, 60, 0), kHorizontalTextOrientation);
  // From here the two frames share one story, so text put in through the first also flows into the
  // second.
  ASSERT_EQ(sAITextFrame->ThreadTextFrames(first, second), kNoErr);
  const struct {
    const char* what;
    AIArtHandle frame;
    std::u16string text;
  } cases[] = {
      {"point text with paragraphs", pointText(u"", font("OCRB"), 10), u"AB\rCDE\r"},
      {"area text wrapping and overflowing", inPath(rect(0, 100, 60, 70), kHorizontalTextOrientation),
       u"AAA BBB CCC DDD EEE FFF GGG"},
      {"vertical area text", inPath(rect(0, 50, 30, 0), kVerticalTextOrientation), u"一二三四五六七八九十十一十二"},
      {"vertical point text", vertical, u"縦書き\r二列"},
      {"path text past its path", onPath, u"0123456789"},
      {"first of two threaded frames", first, u"AAA BBB CCC DDD EEE FFF GGG HHH III JJJ"},
      {"second of two threaded frames", second, u""},
  };
  // The order of the cases matters: the last has no text of its own and reads what the case before
  // it put into the shared story.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(c.frame, &r);
    if (!c.text.empty()) {
      r.InsertAfter(c.text);
      setFont(c.frame, font("IPAGothic"), 10);
    }
    host::touchStory(*c.frame->text->story);  // the last layout kept is out of date
    // Kept as a copy and taken before the full layout, so that neither a finished layout nor the
    // call below can supply its values.
    const host::FrameLayout lines = host::frameLines(c.frame);
    const host::FrameLayout& full = host::frameLayout(c.frame);
    EXPECT_EQ(lines.start, full.start);
    EXPECT_EQ(lines.end, full.end);
    ASSERT_EQ(lines.lines.size(), full.lines.size());
    // Two empty layouts would agree on everything, so there must be lines to compare.
    EXPECT_FALSE(full.lines.empty());
    for (size_t i = 0; i < full.lines.size(); ++i) {
      const host::LaidLine &a = lines.lines[i], &b = full.lines[i];
      EXPECT_EQ(a.start, b.start) << i;
      EXPECT_EQ(a.end, b.end) << i;
      EXPECT_EQ(a.baseline, b.baseline) << i;
      EXPECT_EQ(a.width, b.width) << i;
      // Shows that the lines really were made without glyphs and aren't the full layout handed
      // back. The positions above are compared exactly, so both ways have to do the same
      // arithmetic.
      EXPECT_TRUE(a.glyphs.empty()) << i;
    }
  }
}

// Layout keeps the glyphs it looked up while only features change: a story laid out
// after an edit must be laid out as when it is shaped afresh, glyph for glyph.
TEST_F(Text, LayoutAfterAnEditIsTheLayoutOfTheStoryShapedAfresh) {
  // Takes a plain function pointer, which only a lambda without captures converts to. The features
  // with a font need the key found above, so they are built by hand below.
  auto features = [](void (*set)(ATE::ICharFeatures&)) {
    ATE::ICharFeatures f;
    set(f);
    return f;
  };
  AIFontKey ipa = font("IPAGothic"), ocrb = font("OCRB");
  const ATE::ICharFeatures tighter = features([](ATE::ICharFeatures& f) { f.SetTracking(-50); });
  const ATE::ICharFeatures wider = features([](ATE::ICharFeatures& f) { f.SetHorizontalScale(1.7); });
  const ATE::ICharFeatures taller = features([](ATE::ICharFeatures& f) { f.SetVerticalScale(1.3); });
  const ATE::ICharFeatures larger = features([](ATE::ICharFeatures& f) { f.SetFontSize(14); });
  ATE::ICharFeatures inOcrb;
  inOcrb.SetFont(ocrb);
  const struct {
    const char* what;
    AITextOrientation orientation;
    std::u16string text;
    std::function<void(ATE::ITextRange&)> edit;
  } cases[] = {
      {"tracking", kHorizontalTextOrientation, u"AAA BBB CCC DDD", [&](ATE::ITextRange& r) { r.SetLocalCharFeatures(tighter); }},
      {"horizontal scale", kHorizontalTextOrientation, u"AAA BBB\rCCC", [&](ATE::ITextRange& r) { r.SetLocalCharFeatures(wider); }},
      {"vertical scale upright", kVerticalTextOrientation, u"一二三四五六", [&](ATE::ITextRange& r) { r.SetLocalCharFeatures(taller); }},
      {"size of one word", kHorizontalTextOrientation, u"AAA BBB CCC", [&](ATE::ITextRange& r) {
         // The second word alone, characters 4 to 6, which splits the story into three runs.
         r.SetRange(4, 7);
         r.SetLocalCharFeatures(larger);
       }},
      {"another font", kHorizontalTextOrientation, u"AB\u6f22\U00020BB7", [&](ATE::ITextRange& r) { r.SetLocalCharFeatures(inOcrb); }},
      {"another text", kHorizontalTextOrientation, u"AAA BBB", [&](ATE::ITextRange& r) { r.InsertAfter(u"\rC"); }},
  };
  AIArtHandle other = pointText(u"other", ipa, 10);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    AIArtHandle frame = nullptr;
    ASSERT_EQ(sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, c.orientation, rect(0, 60, 60, 0), &frame), kNoErr);
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(frame, &r);
    r.InsertAfter(c.text);
    setFont(frame, ipa, 10);
    // Lays the story out before the edit, so there are earlier glyphs that a wrong reuse would
    // show up in.
    host::frameLines(frame);
    sAITextFrame->GetATETextRange(frame, &r);
    c.edit(r);
    // A copy, since the same frame is laid out again below and the two results are compared.
    const host::FrameLayout edited = host::frameLayout(frame);
    host::touchStory(*other->text->story);
    host::frameLayout(other);  // another story's glyphs looked up last
    // Out of date once more, and with the other story laid out in between, this frame has to be
    // shaped from its text instead of from what the edit left.
    host::touchStory(*frame->text->story);
    const host::FrameLayout& afresh = host::frameLayout(frame);
    ASSERT_EQ(edited.lines.size(), afresh.lines.size());
    EXPECT_EQ(edited.end, afresh.end);
    for (size_t i = 0; i < edited.lines.size(); ++i) {
      const host::LaidLine &a = edited.lines[i], &b = afresh.lines[i];
      EXPECT_EQ(a.end, b.end) << i;
      EXPECT_EQ(a.baseline, b.baseline) << i;
      EXPECT_EQ(a.width, b.width) << i;
      ASSERT_EQ(a.glyphs.size(), b.glyphs.size()) << i;
      for (size_t k = 0; k < a.glyphs.size(); ++k) {
        EXPECT_EQ(a.glyphs[k].font, b.glyphs[k].font) << i << " " << k;
        EXPECT_EQ(a.glyphs[k].glyph, b.glyphs[k].glyph) << i << " " << k;
        EXPECT_EQ(a.glyphs[k].advance, b.glyphs[k].advance) << i << " " << k;
        EXPECT_EQ(a.glyphs[k].origin.h, b.glyphs[k].origin.h) << i << " " << k;
        EXPECT_EQ(a.glyphs[k].origin.v, b.glyphs[k].origin.v) << i << " " << k;
      }
    }
  }
}

// The size a text fit counts must be that of the conversion, broken pairs included.
TEST(HostUtf, UTF8SizeIsTheLengthOfTheConversion) {
  // The texts take in the edges of each UTF-8 length: U+07FF is the last of two bytes, U+0800 the
  // first of three, and the surrogate pairs take four. The rest hold a lone high or low half, a
  // lone half before a good pair, and a pair in the wrong order. One literal is split because the
  // hex escape would take the A as another digit.
  const std::u16string texts[] = {
      u"",       u"ABC\r\n",         u"\u00e9\u07ff\u0800", u"\u6f22\uffff",
      u"\U00020BB7\U0010FFFF", u"\xD842", u"\xDFB7" u"A", u"A\xD842\xD842\xDFB7", u"\xDFB7\xD842",
  };
  for (const std::u16string& t : texts) EXPECT_EQ(host::utf8Size(t), host::utf16ToUtf8(t).size());
}

TEST_F(Text, FocusAndSelection) {
  AIArtHandle t = pointText(u"Hello", font("OCRB"), 10);
  // Starts as true, so the check below proves that the call wrote false.
  AIBoolean focus = true;
  sAITextFrame->LoseTextFocus();
  sAITextFrame->HasTextFocus(&focus);
  EXPECT_FALSE(focus);
  // Selecting is enough to give the text the focus. The end isn't included, so 1 to 3 is the two
  // characters "el".
  ATE::ITextRange(t, 1, 3).Select();
  ATE::IStory story;
  ATE::ITextRange sel;
  ASSERT_EQ(sAITextFrame->GetTextFocus(&story, &sel), kNoErr);
  EXPECT_EQ(sel.GetContentsUTF8(), "el");
  // The end of 9 lies past the five characters; such a range is refused, not cut to the text.
  EXPECT_EQ(sAITextFrame->SetTextFocus(t, 2, 9), kBadParameterErr);
}

}  // namespace quox::test
