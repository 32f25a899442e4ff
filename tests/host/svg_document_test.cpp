// Document files: the host's SVG written and read back equal, plain SVG from other
// editors opened as art, and bad files refused with a message.
#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>

#include <pugixml.hpp>

#include "host/io/document_file.h"
#include "host/io/fonts.h"
#include "host/io/render.h"
#include "host/io/svg_common.h"
#include "host/model/art_ops.h"
#include "host/model/memory.h"
#include "host/model/text.h"
#include "host/model/text_layout.h"
#include "host/model/utf.h"
#include "host/sdk/AIPlaced.h"
#include "tests/host/doc_builder.h"
#include "tests/host/doc_fixture.h"

namespace quox::test {

// Saves documents as SVG, reads them back and compares, mostly by writing the result again and
// expecting the same text. buildRichDocument fills the current document through the suites with
// many kinds of art, and the round-trip and bad-file tests start from it. Other tests feed
// hand-written SVG to the reader, look for exact pieces of the writer's output, or place image
// files. Sample files come from the folder this function returns: the environment variable wins
// over the compiled-in path whenever it is set, even to an empty value.
std::string testDataDir() {
  const char* env = std::getenv("QUOX_TEST_DATA");
  return env ? env : QUOX_TEST_DATA;
}

namespace {
// Y grows upwards, so t is the larger of the two heights. The corners run clockwise from the top
// left, and both handles of each sit on its point, which makes the sides straight. With
// kPlaceInsideOnTop, prep is the parent that receives the path.
AIArtHandle rectPath(double l, double t, double r, double b, AIArtHandle prep, int16_t order) {
  AIArtHandle art = nullptr;
  sAIArt->NewArt(kPathArt, order, prep, &art);
  AIPathSegment s[4] = {{{l, t}, {l, t}, {l, t}, true}, {{r, t}, {r, t}, {r, t}, true},
                        {{r, b}, {r, b}, {r, b}, true}, {{l, b}, {l, b}, {l, b}, true}};
  sAIPath->SetPathSegmentCount(art, 4);
  sAIPath->SetPathSegments(art, 0, 4, s);
  sAIPath->SetPathClosed(art, true);
  return art;
}

void setText(AIArtHandle t, const std::u16string& s, const char* fontName, double size) {
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  // The text goes in before the features are set, because an empty range has no characters to
  // carry a font or a size.
  r.InsertAfter(s);
  AIFontKey f = nullptr;
  sAIFont->FindFont(fontName, &f);
  ATE::ICharFeatures cf;
  cf.SetFont(f);
  cf.SetFontSize(size);
  r.SetLocalCharFeatures(cf);
}

void fill(AIArtHandle a, const AIColor& c, bool stroke = false) {
  AIPathStyle s;
  // The current style is read first so that settings not named here, such as dashes, joins and the
  // even-odd rule, keep their values when it is written back.
  sAIPathStyle->GetPathStyle(a, &s, nullptr);
  s.fillPaint = true;
  s.fill.color = c;
  s.strokePaint = stroke;
  s.stroke.color = makeCMYK(0, 0, 0, 1);
  s.stroke.width = 0.5;
  s.stroke.cap = AILineCap::kAIRoundCap;
  sAIPathStyle->SetPathStyle(a, &s);
}
}  // namespace

// Builds into whichever document is current, so one must be open before the call. The order of
// creation matters, since most pieces are placed above what is already there. The returned handles
// point into that document.
RichDocument buildRichDocument(const std::string& dataDir) {
  RichDocument d;
  AICustomColor def;
  def.kind = AICustomColorKind::kCustomFourColor;
  def.v[0] = 1;
  def.v[1] = 0.5;  // a blue
  sAICustomColor->NewCustomColor(&def, ai::UnicodeString("DIC 2 ブルー"), &d.spot);
  // The spot colour is used at a tint of 0.25, a fraction that binary numbers hold exactly, so the
  // tests can compare it with plain equality.
  AIColor spot = makeCustom(d.spot, 0.25);
  AISwatchRef sw = nullptr;
  sAISwatchList->InsertNthSwatch(&spot, ai::UnicodeString("DIC 2 ブルー"), -1, &sw);
  AIPatternHandle pat = nullptr;
  AIColor rep = makeRGB(0.2, 0.4, 0.6);
  sAIPattern->NewPattern(ai::UnicodeString("Dots"), &rep, &pat);
  // The two stops use different colour models, so each stop has to be saved with its own kind of
  // colour.
  AIGradientStop stops[2] = {{0, makeGray(0)}, {100, makeCMYK(1, 0, 0, 0)}};
  AIGradientHandle grad = nullptr;
  sAIGradient->NewGradient(ai::UnicodeString("Fade"), stops, 2, &grad);

  AILayerHandle top = nullptr;
  // Placed above everything, this becomes layers[0]. The hidden layer goes below everything and
  // becomes layers[2], with the document's first layer between them. The round-trip test relies on
  // these positions.
  sAILayer->InsertLayer(nullptr, kPlaceAboveAll, &top);
  sAILayer->SetLayerTitle(top, ai::UnicodeString("バーコード"));
  AILayerHandle hidden = nullptr;
  sAILayer->InsertLayer(nullptr, kPlaceBelowAll, &hidden);
  sAILayer->SetLayerTitle(hidden, ai::UnicodeString("hidden"));
  sAILayer->SetLayerVisible(hidden, false);
  sAILayer->SetLayerEditable(hidden, false);
  // Art created below without a parent lands on the current layer, and the tests look for it on
  // layers[0]. Without this call that would depend on which layer was made last.
  sAILayer->SetCurrentLayer(top);

  AIArtboardProperties ab;
  // The rectangle is given as left, top, right, bottom, so this second artboard is 600 wide and
  // 800 high and starts at x 700.
  ab.rect = {700, 800, 1300, 0};
  ab.name = ai::UnicodeString("Sheet [=2]");
  int32_t index;
  sAIArtboard->AddNew(&ab, &index);

  sAIArt->NewArt(kGroupArt, kPlaceAboveAll, nullptr, &d.barcodeGroup);
  const char* parent = "Parent";
  sAITag->SetTag(d.barcodeGroup, "ZLM_kvrpd_Barcode", kTagString, parent);
  const char* kind = "QUOX4";
  sAITag->SetTag(d.barcodeGroup, "ZLM_kvrpd_JAN13__", kTagString, kind);
  // A reader turns raw tabs and line breaks in an XML attribute into spaces, so they survive only
  // if the writer escapes them. The markup characters, both kinds of quotes and a non-ASCII
  // character test the rest of the escaping.
  const char* tricky = "a\tb\r\nc <&> \"q\" 'x' 値";
  sAITag->SetTag(d.barcodeGroup, "D", kTagString, tricky);
  int32_t i = -7;
  AIReal r = -0.25;
  AIBoolean b = true;
  // Number and Boolean tags take the address of the value, whereas a string tag takes the
  // character pointer itself.
  sAITag->SetTag(d.barcodeGroup, "int", kTagInteger, &i);
  sAITag->SetTag(d.barcodeGroup, "real", kTagReal, &r);
  sAITag->SetTag(d.barcodeGroup, "bool", kTagBoolean, &b);
  sAIArt->SetArtName(d.barcodeGroup, ai::UnicodeString("JAN-13"));

  // The round-trip test samples the drawn pixel at (30, 730), the centre of this bar, and expects
  // black. Keep the two in step when moving it.
  d.blackBar = rectPath(20, 760, 40, 700, d.barcodeGroup, kPlaceInsideOnTop);
  fill(d.blackBar, makeCMYK(0, 0, 0, 1));
  const char* loc = "Loc";
  sAITag->SetTag(d.blackBar, "ZLM_kvrpd_Barcode", kTagString, loc);
  d.spotBar = rectPath(60, 760, 80, 700, d.barcodeGroup, kPlaceInsideOnTop);
  fill(d.spotBar, spot, true);
  AIPathStyle st;
  sAIPathStyle->GetPathStyle(d.spotBar, &st, nullptr);
  // The fill helper does not touch overprinting, so it takes a second round of reading and writing
  // the style.
  st.fill.overprint = true;
  sAIPathStyle->SetPathStyle(d.spotBar, &st);

  // A curve, a compound path with a hole, a guide, patterns and gradients.
  AIArtHandle curve = nullptr;
  sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &curve);
  // Each entry holds the point, its incoming handle, its outgoing handle and the corner flag. The
  // first two are smooth points and the last is a corner. The path is never closed, so an open
  // path is covered too.
  AIPathSegment cs[3] = {{{300, 700}, {290, 690}, {310, 710}, false}, {{400, 750}, {380, 750}, {420, 750}, false},
                         {{450, 650}, {450, 660}, {450, 640}, true}};
  sAIPath->SetPathSegmentCount(curve, 3);
  sAIPath->SetPathSegments(curve, 0, 3, cs);
  fill(curve, AIColor{}, true);
  AIPathStyle cst;
  sAIPathStyle->GetPathStyle(curve, &cst, nullptr);
  // The helper always switches the fill on, so it is switched off again here to leave a path with
  // only a stroke. The dash is 3 on and 1.5 off.
  cst.fillPaint = false;
  cst.stroke.dash.length = 2;
  cst.stroke.dash.array[0] = 3;
  cst.stroke.dash.array[1] = 1.5;
  cst.stroke.join = AILineJoin::kAIBevelJoin;
  sAIPathStyle->SetPathStyle(curve, &cst);
  AIArtHandle compound = nullptr;
  sAIArt->NewArt(kCompoundPathArt, kPlaceAboveAll, nullptr, &compound);
  rectPath(300, 600, 400, 500, compound, kPlaceInsideOnTop);
  rectPath(320, 580, 380, 520, compound, kPlaceInsideOnTop);
  AIColor pc;
  pc.kind = kPattern;
  pc.c.p.pattern = pat;
  fill(compound, pc);
  AIPathStyle cps;
  sAIPathStyle->GetPathStyle(compound, &cps, nullptr);
  // Both rectangles run clockwise, so by the nonzero rule the inner one would be filled as well.
  // The even-odd rule crosses two edges to reach it and leaves a hole from 320 to 380.
  cps.evenodd = true;
  sAIPathStyle->SetPathStyle(compound, &cps);
  AIArtHandle guide = rectPath(0, 10, 10, 0, nullptr, kPlaceBelowAll);
  sAIPath->SetPathGuide(guide, true);
  sAIPath->SetCenterPointVisible(guide, true);
  // The first constant selects which attribute to change and the second gives its new value, so
  // other attributes of the guide stay as they are.
  sAIArt->SetArtUserAttr(guide, kArtLocked, kArtLocked);
  AIArtHandle gradBox = rectPath(500, 600, 550, 550, nullptr, kPlaceAboveAll);
  AIColor gc;
  gc.kind = kGradient;
  gc.c.b.gradient = grad;
  fill(gradBox, gc);
  sAIBlendStyle->SetOpacity(gradBox, 0.5);
  sAIBlendStyle->SetBlendingMode(gradBox, AIBlendingMode::kAIMultiplyBlendingMode);
  sAIMask->SetOpacityMask(gradBox, curve);
  AIArtHandle hiddenArt = rectPath(0, 20, 20, 0, nullptr, kPlaceAboveAll);
  sAIArt->SetArtUserAttr(hiddenArt, kArtHidden, kArtHidden);
  AIArtHandle plugin = nullptr;
  sAIArt->NewArt(kPluginArt, kPlaceAboveAll, nullptr, &plugin);

  // Texts: OCR-B and Japanese point texts, threaded area text, path text.
  sAITextFrame->NewPointText(kPlaceInsideOnTop, d.barcodeGroup, kHorizontalTextOrientation, {100, 600}, &d.ocrText);
  setText(d.ocrText, u"4901234567894", "OCRB", 12);
  sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {100, 560}, &d.japaneseText);
  setText(d.japaneseText, u"日本語テキスト\r二行目", "IPAGothic", 14);
  // Only the first three of the eleven characters get these features, so the story has to be saved
  // as several runs.
  ATE::ITextRange jr(d.japaneseText, 0, 3);
  ATE::ICharFeatures jf;
  jf.SetTracking(50);
  jf.SetHorizontalScale(0.8);
  jf.SetFillColor(spot);
  jf.SetFillOverPrint(true);
  // Automatic leading is switched off so that the fixed value of 20 counts.
  jf.SetAutoLeading(false);
  jf.SetLeading(20);
  jr.SetLocalCharFeatures(jf);
  ATE::IParaFeatures jp;
  jp.SetJustification(ATE::kCenterJustify);
  // The first line takes positions 0 to 6 and the break position 7, so position 8 is the first
  // character of the second line. One character is enough to centre its whole paragraph.
  ATE::ITextRange(d.japaneseText, 8, 9).SetLocalParaFeatures(jp);
  AIArtHandle box1 = rectPath(100, 500, 160, 470, nullptr, kPlaceAboveAll);
  AIArtHandle box2 = rectPath(200, 500, 260, 440, nullptr, kPlaceAboveAll);
  AIArtHandle area2 = nullptr;
  sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box1, &d.areaText);
  sAITextFrame->NewInPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, box2, &area2);
  // The boxes were needed only to give the frames their shape. Left in place, they would stay in
  // the document as two more paths.
  sAIArt->DisposeArt(box1);
  sAIArt->DisposeArt(box2);
  setText(d.areaText, u"AAA BBB CCC DDD EEE FFF GGG HHH", "OCRB", 10);
  // Threading joins the second, empty frame to the first, so one story runs through both. The
  // round-trip test counts two threaded frames.
  sAITextFrame->ThreadTextFrames(d.areaText, area2);
  AIArtHandle line = nullptr;
  sAIArt->NewArt(kPathArt, kPlaceAboveAll, nullptr, &line);
  AIPathSegment ls[2] = {{{100, 400}, {100, 400}, {100, 400}, true}, {{300, 420}, {300, 420}, {300, 420}, true}};
  sAIPath->SetPathSegmentCount(line, 2);
  sAIPath->SetPathSegments(line, 0, 2, ls);
  sAITextFrame->NewOnPathText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, line, &d.pathText);
  sAIArt->DisposeArt(line);
  setText(d.pathText, u"on a path", "OCRB", 9);

  // Placed (linked) and raster (embedded) images.
  ai::FilePath checker(dataDir + "/host/checker.png"), red(dataDir + "/host/red.jpg");
  AIPlaceRequestData req;
  // The request holds a pointer to the path, so the FilePath has to outlive the call that uses it.
  req.m_pFilePath = &checker;
  sAIPlaced->ExecPlaceRequest(req);
  d.placed = req.m_hNewArt;
  // Scale 2 and an origin of (400, 300): the image of 40 by 20 pixels covers x 400 to 480 and y
  // 300 to 340.
  AIRealMatrix pm{2, 0, 0, 2, 400, 300};
  sAIPlaced->SetPlacedMatrix(d.placed, &pm);
  // A fresh request keeps the handle and settings of the first placement out of the second.
  req = AIPlaceRequestData{};
  req.m_pFilePath = &red;
  // With this flag false the image comes in as embedded raster art and not as a link, which is why
  // its matrix is set through sAIRaster.
  req.m_lParam = false;
  sAIPlaced->ExecPlaceRequest(req);
  d.raster = req.m_hNewArt;
  AIRealMatrix rm{2, 0, 0, 2, 500, 300};
  sAIRaster->SetRasterMatrix(d.raster, &rm);
  return d;
}

using SvgDocument = DocTest;

// Equal texts show that reading loses nothing the writer wrote, but they cannot show what the
// writer itself left out. The checks of single values and the comparison of the drawn images cover
// that gap.
TEST_F(SvgDocument, WritingThenReadingGivesAnEqualDocument) {
  RichDocument rich = buildRichDocument(testDataDir());
  std::string first = host::writeDocumentToString(*doc);
  std::unique_ptr<host::Document> back;
  std::string message;
  ASSERT_EQ(host::readDocumentFromMemory(first, "/tmp", &back, &message), kNoErr) << message;
  EXPECT_EQ(message, "");
  // The canonical text of both documents is the same, character for character.
  EXPECT_EQ(host::writeDocumentToString(*back), first);

  // And the parts that matter read back as built.
  ASSERT_EQ(back->layers.size(), 3u);
  EXPECT_EQ(back->layers[0]->title, "バーコード");
  EXPECT_EQ(back->currentLayer, back->layers[0].get());
  EXPECT_FALSE(back->layers[2]->visible);
  EXPECT_FALSE(back->layers[2]->editable);
  ASSERT_EQ(back->artboards.size(), 2u);
  EXPECT_EQ(back->artboards[1].name, "Sheet [=2]");
  // The built document is remembered before the read one is adopted. The suites work on the
  // current document, so the calls below then look at the one read back.
  host::Document* orig = doc;
  host::adoptDocument(std::move(back));
  host::Document* read = host::currentDocument();
  AIArtHandle g = nullptr;
  for (AIArtHandle c = read->layers[0]->group->firstChild; c; c = c->below)
    if (c->name == "JAN-13") g = c;
  // Stops here if the group was not found, since the lines below follow its children.
  ASSERT_NE(g, nullptr);
  const char* tricky = nullptr;
  ASSERT_EQ(sAITag->GetTag(g, "D", kTagString, &tricky), kNoErr);
  EXPECT_STREQ(tricky, "a\tb\r\nc <&> \"q\" 'x' 値");
  AIReal r = 0;
  sAITag->GetTag(g, "real", kTagReal, &r);
  EXPECT_EQ(r, -0.25);
  AICustomColorHandle spot = nullptr;
  ASSERT_EQ(sAICustomColor->GetCustomColorByName(ai::UnicodeString("DIC 2 ブルー"), &spot), kNoErr);
  AIArtHandle spotBar = g->firstChild->below;  // below the OCR-B text
  AIPathStyle st;
  sAIPathStyle->GetPathStyle(spotBar, &st, nullptr);
  EXPECT_EQ(st.fill.color.kind, kCustomColor);
  EXPECT_EQ(st.fill.color.c.c.color, spot);
  EXPECT_EQ(st.fill.color.c.c.tint, 0.25);
  EXPECT_TRUE(st.fill.overprint);
  // The threaded area text is still one story in two frames.
  int threaded = 0;
  for (AIArtHandle c = read->layers[0]->group->firstChild; c; c = c->below)
    if (c->type == kTextFrameArt && ATE::ITextFrame(c).IsThreaded()) ++threaded;
  EXPECT_EQ(threaded, 2);
  // Drawn, the document read back looks exactly like the one built.
  host::RenderOptions ro;
  ro.dpi = 72;
  host::RenderedImage a, b;
  ASSERT_EQ(host::renderToImage(*orig, ro, a, &message), kNoErr) << message;
  ASSERT_EQ(host::renderToImage(*read, ro, b, &message), kNoErr) << message;
  EXPECT_TRUE(a.argb == b.argb);
  // At 72 dpi one pixel is one point and rows count down from the top at 800. Height 730 is row
  // 70, so the index is 70 * 600 + 30 = 42030. The mask drops the alpha byte.
  EXPECT_EQ(b.argb[size_t(800 - 730) * 600 + 30] & 0xFFFFFF, 0u);  // the black bar
  (void)rich;
}

TEST_F(SvgDocument, SavedFilesReopenAndKnowTheirPathAndFormat) {
  buildRichDocument(testDataDir());
  std::string path = ::testing::TempDir() + "/saved.svg";
  std::string message;
  ASSERT_EQ(host::saveDocument(*doc, path, &message), kNoErr) << message;
  EXPECT_FALSE(doc->modified);
  host::Document* opened = nullptr;
  ASSERT_EQ(host::openDocument(path, &opened, &message), kNoErr) << message;
  EXPECT_EQ(host::currentDocument(), opened);
  ai::FilePath fp;
  sAIDocument->GetDocumentFileSpecification(fp);
  EXPECT_EQ(fp.utf8(), path);
  ai::UnicodeString name, ext;
  sAIDocument->GetDocumentFileFormat(name, ext);
  EXPECT_EQ(ext.as_UTF8(), "svg");
  // The saved and the opened document both exist at this point, so they can be written and
  // compared directly.
  EXPECT_EQ(host::writeDocumentToString(*opened), host::writeDocumentToString(*doc));
}

TEST_F(SvgDocument, PlainSvgFromAnotherEditorOpensAsArt) {
  std::unique_ptr<host::Document> d;
  std::string message;
  ASSERT_EQ(host::readDocumentFile(testDataDir() + "/host/plain_drawing.svg", &d, &message), kNoErr) << message;
  // Reading can succeed and still fill the message with what could not be kept. The gradient has
  // to be reported, while the clones made from <use> must not be.
  EXPECT_EQ(message.find("<use>"), std::string::npos) << message;
  EXPECT_NE(message.find("gradient"), std::string::npos) << message;
  std::map<int16_t, int> kinds;
  int clonedDots = 0;  // the clone of the dot where the <use> puts it: r 2 at (10, 10) mm
  // A list of art still to visit replaces recursion. Children are pushed from the first one down,
  // so texts are collected in an order the checks below do not depend on.
  std::vector<ArtObject*> stack{d->layers.front()->group};
  std::string texts;
  while (!stack.empty()) {
    ArtObject* a = stack.back();
    stack.pop_back();
    // The group that stands for the layer itself is not counted, or it would satisfy the check for
    // at least one group on its own.
    if (!a->layerOfGroup) ++kinds[a->type];
    if (a->type == kTextFrameArt) texts += host::utf16ToUtf8(a->text->story->text) + "|";
    if (a->type == kPathArt) {
      const AIRealRect b = host::artBounds(a, nullptr, 0);
      // One millimetre is 72 / 25.4, about 2.835 points. SVG counts downwards and art upwards, so
      // on a page 100 mm high a dot reaching from 8 to 12 mm below the top lies between 92 and 88
      // mm.
      const double mm = 72 / 25.4;
      clonedDots += std::fabs(b.left - 8 * mm) < 1e-6 && std::fabs(b.right - 12 * mm) < 1e-6 &&
                    std::fabs(b.top - 92 * mm) < 1e-6 && std::fabs(b.bottom - 88 * mm) < 1e-6;
    }
    if (a->type == kPlacedArt) {
      EXPECT_EQ(a->image->pixelWidth, 40);
      EXPECT_EQ(a->image->pixelHeight, 20);
    }
    for (ArtObject* c = a->firstChild; c; c = c->below) stack.push_back(c);
  }
  EXPECT_EQ(kinds[kTextFrameArt], 2);
  EXPECT_EQ(kinds[kPlacedArt], 1);
  EXPECT_EQ(kinds[kCompoundPathArt], 1);
  EXPECT_GE(kinds[kPathArt], 6);
  EXPECT_GE(kinds[kGroupArt], 1);
  EXPECT_EQ(clonedDots, 1);
  // A carriage return separates the lines inside a story, whatever form the line break had in the
  // SVG.
  EXPECT_NE(texts.find("Hello\rWorld"), std::string::npos) << texts;
  ASSERT_EQ(d->artboards.size(), 1u);
  // 200 mm come to about 566.93 points, a value that is not exact in binary, hence the tolerance.
  EXPECT_NEAR(d->artboards[0].rect.right, 200 * 72 / 25.4, 1e-9);  // width="200mm"
}

// Each case pairs the whole text of a file with the error code expected and a piece of the
// message. The name only labels a failure.
struct BadFile {
  const char* name;
  std::string text;
  ASErr code;
  const char* says;
};

TEST_F(SvgDocument, BadFilesGiveAMessageAndLeaveOpenDocumentsAlone) {
  // The head leaves the layer group and the root element open, so each case that uses it has to
  // close both itself.
  const std::string head =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1'><metadata>"
      "<q:document colorModel='2' rulerUnits='3' bleed='0 0 0 0' canvas='0 10 10 0' view='0 10 10 0 1' "
      "pageTiling='0 10 10 0'/><q:artboard rect='0 10 10 0' name='a'/></metadata><g q:layer='L'>";
  // The cases fail at different depths: the XML, the root element, the path data, then references.
  // The last one has a run of length 1 for the three characters of 'abc', and the one before asks
  // for a story that the file does not hold.
  const BadFile cases[] = {
      {"malformed XML", "<svg><g></svg>", kBadDocumentFileErr, "not well-formed"},
      {"not SVG", "<html/>", kBadDocumentFileErr, "not an SVG"},
      {"empty", "", kBadDocumentFileErr, "not well-formed"},
      {"bad path data", head + "<path q:d='1 2 x' q:paint='1 0'/></g></svg>", kBadDocumentFileErr, "bad path data"},
      {"unknown spot colour",
       head + "<path q:d='' q:paint='1 0' q:fill='spot 0 Nowhere' q:stroke='none' q:line='1 0 0 4' q:dash='0' "
              "q:flags='0 0 0 0 0 800'/></g></svg>",
       kBadDocumentFileErr, "unknown colour"},
      {"story missing", head + "<text q:type='text' q:kind='0' q:orient='0' q:matrix='1 0 0 1 0 0' q:story='3'/></g></svg>",
       kBadDocumentFileErr, "story"},
      {"runs not covering text",
       head + "<text q:type='text' q:kind='0' q:orient='0' q:matrix='1 0 0 1 0 0' q:story='0'><q:story text='abc' "
              "para='0' frames='0'><q:run len='1' scale='1 1' size='12'/></q:story></text></g></svg>",
       kBadDocumentFileErr, "runs"},
  };
  buildRichDocument(testDataDir());
  std::string before = host::writeDocumentToString(*doc);
  for (const BadFile& c : cases) {
    SCOPED_TRACE(c.name);
    std::string path = ::testing::TempDir() + "/bad.svg";
    std::ofstream(path) << c.text;
    // The pointer starts with a value that is not null and is never followed, so finding null
    // afterwards proves that openDocument cleared it.
    host::Document* opened = reinterpret_cast<host::Document*>(1);
    std::string message;
    EXPECT_EQ(host::openDocument(path, &opened, &message), c.code);
    EXPECT_EQ(opened, nullptr);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
    // A failed open must not leave a half-read document in the list or change which document is
    // current.
    EXPECT_EQ(host::documents().size(), 1u);
    EXPECT_EQ(host::currentDocument(), doc);
  }
  std::string message;
  host::Document* opened = nullptr;
  // A file that cannot be opened has its own code, distinct from that of a file that opens but
  // holds bad content.
  EXPECT_EQ(host::openDocument("/no/such/file.svg", &opened, &message), kCantOpenFileErr);
  EXPECT_NE(message.find("/no/such/file.svg"), std::string::npos);
  // Comparing the whole text shows that no failed open changed any saved part of the document
  // already open.
  EXPECT_EQ(host::writeDocumentToString(*doc), before);
}

// The string tags of the first group on the current layer, by name.
std::map<std::string, std::string> groupStringTags(host::Document& d) {
  std::map<std::string, std::string> tags;
  for (ArtObject* a = d.layers.front()->group->firstChild; a; a = a->below) {
    if (a->type != kGroupArt) continue;
    // Tags of other kinds are skipped. If a name occurred twice, the later value would win.
    for (auto& t : a->tags)
      if (t->kind == host::TagKind::String) tags[t->name] = t->s;
    // Only the first group counts, so a test should have its tagged group on top. A layer without
    // a group gives an empty map.
    break;
  }
  return tags;
}

TEST_F(SvgDocument, StringTagsKeepEveryByteThroughTheFile) {
  AIArtHandle g = group();
  std::map<std::string, std::string> set;
  char name[16];  // room for any int, so the format is never cut short
  // Zero is left out because values are passed as C strings and would end there. The names run
  // from b001 to b255.
  for (int c = 1; c <= 255; ++c) {
    std::snprintf(name, sizeof name, "b%03d", c);
    set[name] = std::string(1, char(c));
  }
  std::string all;
  for (int c = 1; c <= 255; ++c) all += char(c);
  set["all"] = all;
  set["sjis"] = "AB\x8a\xbf\x8e\x9a%41";  // "AB漢字%41" in Shift_JIS
  set["plain"] = "値 1";
  // Bytes XML cannot carry after a run of eight plain ones, in the last few, or in both.
  set["late high byte"] = "abcdefgh\xffijklmnop";
  set["late control"] = "abcdefghijklmno\x01";
  set["tail"] = "abcdefghij\x7f\x80";
  // 5000 bytes make the value take the path for texts that do not fit in the small buffer.
  set["longer than the writer's small buffer"] = std::string(5000, 'x');
  for (const auto& [n, v] : set) ASSERT_EQ(sAITag->SetTag(g, n.c_str(), kTagString, v.c_str()), kNoErr);

  std::string path = ::testing::TempDir() + "/bytes.svg";
  std::string message;
  ASSERT_EQ(host::saveDocument(*doc, path, &message), kNoErr) << message;
  // Opened in binary so that the bytes compared later are exactly those on disk.
  std::ifstream in(path, std::ios::binary);
  const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The file stays UTF-8 text XML carries: no character references to bytes XML lacks.
  EXPECT_TRUE(host::isXmlText(file));
  for (int c = 0; c < 32; ++c) {
    if (c == 9 || c == 10 || c == 13) continue;
    char ref[16];
    // Two digits match the form the writer uses for its references, as in &#09; for a tab.
    std::snprintf(ref, sizeof ref, "&#%02d;", c);
    EXPECT_EQ(file.find(ref), std::string::npos) << ref;
  }
  // Plain text stays readable as it is; other bytes are escaped under a marker.
  EXPECT_NE(file.find("name=\"plain\" type=\"string\" value=\"値 1\""), std::string::npos);
  // The percent sign in the value is escaped as well: %41 becomes %2541. Left alone, it would read
  // back as the letter A.
  EXPECT_NE(file.find("name=\"sjis\" type=\"string\" encoding=\"percent\" value=\"AB%8A%BF%8E%9A%2541\""),
            std::string::npos);

  host::Document* opened = nullptr;
  ASSERT_EQ(host::openDocument(path, &opened, &message), kNoErr) << message;
  // The file can go at once, as the checks below use only the opened document and the bytes read
  // earlier.
  std::remove(path.c_str());
  EXPECT_EQ(groupStringTags(*opened), set);
  EXPECT_EQ(host::writeDocumentToString(*opened), file);
}

// Markup characters are escaped wherever they fall in a value, before, inside or after
// a run of eight plain bytes, and multi-byte characters beside them stay whole.
TEST_F(SvgDocument, MarkupInTagValuesIsEscapedAtEveryPosition) {
  // Each case gives a value and the form expected in the attribute. In "seventh", six plain bytes
  // come before the <, and in "ninth" eight do, so the character falls inside the first run of
  // eight or just after it. The tab becomes &#09; because a raw one would be read back as a space.
  const struct {
    const char* name;
    const char* value;
    const char* written;
  } cases[] = {
      {"short", "a&b", "a&amp;b"},
      {"seventh", "abcdef<g", "abcdef&lt;g"},
      {"eighth", "abcdefg\"h", "abcdefg&quot;h"},
      {"ninth", "abcdefgh<i", "abcdefgh&lt;i"},
      {"greater-than stays in attributes", "abcdefgh>i", "abcdefgh>i"},
      {"sixteenth", "abcdefghijklmno&", "abcdefghijklmno&amp;"},
      {"all", "&&&&&&&&&<", "&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&amp;&lt;"},
      {"utf8", "値値値<値値値\"", "値値値&lt;値値値&quot;"},
      {"plain", "ZLM_kvrpd_Barcode_1234", "ZLM_kvrpd_Barcode_1234"},
      {"tab", "abcdefgh\tijklmnop", "abcdefgh&#09;ijklmnop"},
  };
  AIArtHandle g = group();
  for (const auto& c : cases) ASSERT_EQ(sAITag->SetTag(g, c.name, kTagString, c.value), kNoErr);
  const std::string svg = host::writeDocumentToString(*doc);
  std::unique_ptr<host::Document> back;
  std::string message;
  ASSERT_EQ(host::readDocumentFromMemory(svg, ".", &back, &message), kNoErr) << message;
  const std::map<std::string, std::string> tags = groupStringTags(*back);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The value has to follow the type directly, so this also shows that no encoding marker was
    // written for texts that need only markup escapes.
    const std::string attrs = std::string("name=\"") + c.name + "\" type=\"string\" value=\"" + c.written + "\"";
    EXPECT_NE(svg.find(attrs), std::string::npos);
    EXPECT_EQ(tags.at(c.name), c.value);
  }
}

// Numbers are written in their shortest round-trip form however often and in whatever
// order a number and its negation were written before (the writer remembers recent ones).
TEST(SvgNumbers, TheShortestFormWhicheverSignCameFirst) {
  // The list includes the smallest and the largest positive double, a fraction without an exact
  // form and powers of ten around the use of exponents.
  const double values[] = {0.1,  1e-7, 123456.789, 5e-324, 1.7976931348623157e308, 2.5, 1 / 3.0, 97.43874015748031,
                           -0.5, 1e21, 1e22,       -4e-5,  52.77606299212598,      7};
  // to_chars without a format gives the shortest text that reads back to the same double. The
  // longest takes 24 characters, so 40 always suffice.
  auto shortest = [](double v) {
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  for (double v : values) {
    SCOPED_TRACE(shortest(v));
    // The order has each sign follow itself and the other one, so a remembered text used with the
    // wrong sign would show up.
    for (double w : {v, -v, -v, v, v, -v}) EXPECT_EQ(host::svg::num(w), shortest(w));
  }
  // Negative zero is checked apart because to_chars would write it as -0, whereas the SVG writer
  // drops the sign.
  EXPECT_EQ(host::svg::num(-0.0), "0");
}

// Whole numbers, the commonest in a label (glyph places, sizes, corners), in their
// shortest form on either side of the point where an exponent becomes shorter.
TEST(SvgNumbers, WholeNumbersInTheirShortestForm) {
  auto shortest = [](double v) {
    char buf[40];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
  };
  // The range crosses 100000, whose shortest form is 1e+05 with five characters, while 100001
  // keeps its six digits. Failures are added only on a mismatch, so the 240001 numbers stay quiet
  // otherwise.
  for (double v = -120000; v <= 120000; ++v)
    if (host::svg::num(v) != shortest(v)) ADD_FAILURE() << shortest(v) << " written " << host::svg::num(v);
  // 2147483648 and -2147483649 lie just outside the range of a 32-bit integer, where a shortcut
  // through that type would give a wrong number.
  for (double v : {1e5, -1e5, 1e6, 123456.0, 2147483648.0, -2147483649.0, 1e15, 1e22, 99999.5, -99999.0, 0.5})
    EXPECT_EQ(host::svg::num(v), shortest(v));
}

TEST_F(SvgDocument, FilesWrittenBeforeEscapedTagsStillRead) {
  std::unique_ptr<host::Document> d;
  std::string message;
  ASSERT_EQ(host::readDocumentFile(testDataDir() + "/host/plain_tags.svg", &d, &message), kNoErr) << message;
  // The last value ends in a bare percent sign. Without an encoding marker it is plain text and
  // must not be taken for the start of an escape.
  const std::map<std::string, std::string> expected = {
      {"ZLM_kvrpd_Barcode", "Parent"}, {"ZLM_kvrpd_QR__", "QUOX4"}, {"H", "a\tb\r\nc <&> \"q\" 'x' 値 100%"}};
  EXPECT_EQ(groupStringTags(*d), expected);
}

TEST_F(SvgDocument, BadEscapedTagTextsAreRefused) {
  // The head stops inside the start tag of q:tag, so each case adds its remaining attributes and
  // the common ending closes the tag, the group, the layer and the root.
  const std::string head =
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1'><metadata>"
      "<q:document colorModel='2' rulerUnits='3' bleed='0 0 0 0' canvas='0 10 10 0' view='0 10 10 0 1' "
      "pageTiling='0 10 10 0'/><q:artboard rect='0 10 10 0' name='a'/></metadata><g q:layer='L'>"
      "<g q:type='group'><q:tag name='H' type='string' ";
  // Only the form the writer itself produces is accepted, so each value has a single spelling.
  // '%41' is refused although it decodes to A, because A is written as it is.
  const struct {
    const char* attrs;
    const char* says;
  } cases[] = {
      {"encoding='base64' value='QUI='", "unknown tag encoding"},
      {"encoding='percent' value='A%4'", "bad escaped tag text"},
      {"encoding='percent' value='%zz'", "bad escaped tag text"},
      {"encoding='percent' value='%e9'", "bad escaped tag text"},   // lower-case hex
      {"encoding='percent' value='A%00B'", "bad escaped tag text"}, // NUL
      {"encoding='percent' value='%41'", "bad escaped tag text"},   // not the written form
      {"encoding='percent' value='値'", "bad escaped tag text"},
      {"value='\xff'", "bad tag text"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.attrs);
    std::unique_ptr<host::Document> d;
    std::string message;
    EXPECT_EQ(host::readDocumentFromMemory(head + c.attrs + "/></g></g></svg>", "/tmp", &d, &message),
              kBadDocumentFileErr);
    EXPECT_NE(message.find(c.says), std::string::npos) << message;
  }
  // The same frame with a good escaped value reads.
  std::unique_ptr<host::Document> d;
  std::string message;
  ASSERT_EQ(host::readDocumentFromMemory(head + "encoding='percent' value='%82%A0'/></g></g></svg>", "/tmp", &d,
                                         &message),
            kNoErr)
      << message;
  // The two bytes are not valid UTF-8 and come back raw, without any conversion of character set.
  EXPECT_EQ(groupStringTags(*d).at("H"), "\x82\xa0");
}

TEST_F(SvgDocument, FuzzFindingsAreRefusedCleanly) {
  // Inputs that once troubled the reader; each must open or fail with a message.
  std::string dir = testDataDir() + "/host/fuzz";
  for (const char* name : {"deep_nesting.svg", "huge_viewbox.svg", "arc_zero_radius.svg", "roundtrip_1.svg",
                           "frames_out_of_range.svg", "pixels_out_of_range.svg"}) {
    SCOPED_TRACE(name);
    std::unique_ptr<host::Document> d;
    std::string message;
    ASErr err = host::readDocumentFile(dir + "/" + name, &d, &message);
    // Either outcome is allowed for these inputs, but a refusal has to say why.
    if (err) {
      EXPECT_FALSE(message.empty());
      continue;
    }
    // What opens also writes and reads back equal.
    std::string once = host::writeDocumentToString(*d);
    std::unique_ptr<host::Document> again;
    // The reader must accept whatever the writer makes of a document it has opened itself, so an
    // error here is a failure even though one above was not.
    ASSERT_EQ(host::readDocumentFromMemory(once, dir, &again, &message), kNoErr) << message;
    EXPECT_EQ(host::writeDocumentToString(*again), once);
  }
}

// Groups nested deeper than the writer's usual run of indentation keep two spaces a level.
TEST_F(SvgDocument, DeeplyNestedGroupsKeepTheirIndentation) {
  constexpr int kDepth = 600;
  AIArtHandle g = group();
  // Each new group goes inside the one before. With the first group made above, the loop ends at
  // 600 levels.
  for (int i = 1; i < kDepth; ++i) g = group(g, kPlaceInsideOnTop);
  const std::string svg = host::writeDocumentToString(*doc);
  // The layer's group is at the second level, the innermost group at the 601st.
  const std::string innermost = "\n" + std::string(2 * (kDepth + 1), ' ') + "<g q:type=\"group\" />\n";
  const std::string outermostEnd = "\n" + std::string(4, ' ') + "</g>\n";
  // The innermost group is empty and closes itself, so the deepest separate end tag belongs to its
  // parent, one level up at 1200 spaces.
  const std::string deepestEnd = "\n" + std::string(2 * kDepth, ' ') + "</g>\n";
  EXPECT_NE(svg.find(innermost), std::string::npos);
  EXPECT_NE(svg.find(deepestEnd), std::string::npos);
  EXPECT_NE(svg.find(outermostEnd), std::string::npos);
  pugi::xml_document x;
  EXPECT_TRUE(x.load_string(svg.c_str()));
}

// What a viewer shows of a text has its markup escaped wherever it falls, before, inside or
// after a run of eight plain characters.
TEST_F(SvgDocument, MarkupInShownTextsIsEscapedAtEveryPosition) {
  // The expected pieces reach from the end of the start tag to </tspan>, so they match the whole
  // text. Quotes stay as they are because this is element content and not an attribute.
  const struct {
    std::u16string text;
    const char* shown;
  } cases[] = {
      {u"x<y & z>w", ">x&lt;y &amp; z&gt;w</tspan>"},
      {u"abcdefg<", ">abcdefg&lt;</tspan>"},
      {u"abcdefgh&ijklmno>", ">abcdefgh&amp;ijklmno&gt;</tspan>"},
      {u"abcdef>hijklmnopq", ">abcdef&gt;hijklmnopq</tspan>"},
      {u"quote \"stays\" as it is", ">quote \"stays\" as it is</tspan>"},
      {u"日本<語>", ">日本&lt;語&gt;</tspan>"},
      {u"Name 1", ">Name 1</tspan>"},
  };
  double y = 700;
  for (const auto& c : cases) {
    AIArtHandle t = nullptr;
    ASSERT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {10, y -= 20}, &t), kNoErr);
    ATE::ITextRange r;
    sAITextFrame->GetATETextRange(t, &r);
    r.InsertAfter(c.text);
  }
  const std::string svg = host::writeDocumentToString(*doc);
  for (const auto& c : cases) EXPECT_NE(svg.find(c.shown), std::string::npos) << c.shown;
}

TEST_F(SvgDocument, ControlCharactersInTextsSaveAsWellFormedXmlAndReadBackUnchanged) {
  host::Document* d = doc;
  d->title = "title\x01";
  d->artboards[0].name = "board\x1D";
  d->layers[0]->title = "layer\x02";
  AIArtHandle t = nullptr;
  ASSERT_EQ(sAITextFrame->NewPointText(kPlaceAboveAll, nullptr, kHorizontalTextOrientation, {10, 100}, &t), kNoErr);
  ATE::ITextRange r;
  sAITextFrame->GetATETextRange(t, &r);
  // The literal is split after \x1D because B is a hex digit and would otherwise become part of
  // the escape.
  const std::u16string text = u"A\x1D" u"B\x04\x1E" u"日本%";
  r.InsertAfter(text);
  t->name = "name\x07\x1F";
  const std::string svg = host::writeDocumentToString(*d);
  // XML 1.0 allows no control character but TAB, LF and CR, neither raw nor as a reference.
  for (char c = 1; c < 0x20; ++c)
    if (c != '\t' && c != '\n' && c != '\r') {
      EXPECT_EQ(svg.find(c), std::string::npos) << int(c);
      EXPECT_EQ(svg.find("&#" + std::to_string(int(c)) + ";"), std::string::npos) << int(c);
    }
  std::unique_ptr<host::Document> back;
  std::string message;
  ASSERT_EQ(host::readDocumentFromMemory(svg, ".", &back, &message), kNoErr) << message;
  // The character has to come back as it was set, so escaping it in the file is not enough: the
  // reader must undo it.
  EXPECT_EQ(back->title, "title\x01");
  EXPECT_EQ(back->artboards[0].name, "board\x1D");
  EXPECT_EQ(back->layers[0]->title, "layer\x02");
  bool found = false;
  for (ArtObject* a : host::matchingArt(*back, {host::MatchSpec{kTextFrameArt}}))
    if (a->name == "name\x07\x1F") {
      found = true;
      EXPECT_EQ(a->text->story->text, text);
    }
  // Without this, a text whose name was damaged would never reach the comparison in the loop and
  // the test would still pass.
  EXPECT_TRUE(found);
  EXPECT_EQ(host::writeDocumentToString(*back), svg);
}

TEST_F(SvgDocument, ImagesAndTextsOverTheLimitsAreLeftOutWithTheLimitNamed) {
  // A PNG whose header says 16000 x 16000: refused from the header, never decoded.
  const std::string dir = ::testing::TempDir();
  // The length is given because the data holds zero bytes, at which the string would otherwise
  // end. The 33 bytes are the signature of 8 and one header chunk of 25. 0x3E80 is 16000, so the
  // image claims 256 megapixels, above the limit of 200.
  std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\x3e\x80\0\0\x3e\x80\x08\x06\0\0\0\0\0\0\0", 33);
  std::ofstream(dir + "/huge.png", std::ios::binary) << png;
  // The first text is one character over the limit. The second shows that reading goes on after
  // something is left out.
  const std::string svg = "<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' width='100' "
                          "height='100'><image xlink:href='huge.png' width='10' height='10'/><text x='1' y='10'>" +
                          std::string(100001, 'x') + "</text><text x='1' y='20'>kept</text></svg>";
  std::unique_ptr<host::Document> d;
  std::string message;
  // The folder is passed so that the relative link to huge.png can be found. A drawing from
  // elsewhere opens without what is over the limits, and the message lists what is gone.
  ASSERT_EQ(host::readDocumentFromMemory(svg, dir, &d, &message), kNoErr) << message;
  EXPECT_NE(message.find("16000 x 16000 pixels: at most 200 megapixels"), std::string::npos) << message;
  EXPECT_NE(message.find("a text of 100001 characters left out: at most 100000"), std::string::npos) << message;
  size_t texts = 0;
  for (ArtObject* a : host::matchingArt(*d, {host::MatchSpec{kTextFrameArt}})) texts += a->text->story->text == u"kept";
  EXPECT_EQ(texts, 1u);
  // The host's own file with such a text is refused with the limit named.
  std::string own = host::writeDocumentToString(*d);
  const size_t at = own.find("text=\"kept\"");
  ASSERT_NE(at, std::string::npos);
  // 11 is the length of text="kept" with its quotes, so exactly that attribute is replaced.
  own.replace(at, 11, "text=\"" + std::string(100001, 'y') + "\"");
  std::unique_ptr<host::Document> again;
  // A text over the limit makes the host's own format fail as a whole, unlike the plain drawing
  // above, which loses only that text.
  EXPECT_NE(host::readDocumentFromMemory(own, dir, &again, &message), kNoErr);
  EXPECT_NE(message.find("at most 100000"), std::string::npos) << message;
}

TEST_F(SvgDocument, WhatTheReaderAcceptsSavesToTheSameBytesTwice) {
  // The numbers sit at the edges of what a double can hold: the square of 1e-300 becomes 0 and
  // that of 1e300 infinity, while 1e-310 and 1e-320 are already below the normal range. Lengths,
  // radii and scales worked out from them can vanish or overflow.
  const char* paths[] = {
      "<path d='M0 0 C1e-300 0 1e-300 0 10 10'/>",
      "<path d='M1e-300 1e-300 C1e-300 2e-300 3e-300 1e-300 1e-300 1e-300'/>",
      "<path d='M0 0 L10 0' transform='scale(1e-300)'/>",
      "<path d='M0 0 C1 0 2 0 10 10' transform='matrix(1e-300 0 0 1e-300 1e-300 0)'/>",
      "<path d='M0 0 C1e-310 0 1e-310 0 10 10'/>",
      "<path d='M0 0 A1e-320 5 0 0 0 20 20 A0 0 0 1 1 10 10 A 5 5 0 0 0 10 10 A1e-160 1e-160 0 1 0 30 30'/>",
      "<path d='M0 0 A1e300 1e300 0 1 0 30 30 A 5 5 90 1 1 1e-300 0'/>",
      "<circle r='1e-300'/><ellipse rx='1e-300' ry='5'/><rect width='1e-300' height='1e-300' rx='1e-300'/>",
  };
  for (const char* body : paths) {
    SCOPED_TRACE(body);
    const std::string svg = std::string("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='100'>") + body + "</svg>";
    std::unique_ptr<host::Document> d;
    std::string message;
    // A refusal is a valid result. Only a document that opened has to be written, read and written
    // again to the same text.
    if (host::readDocumentFromMemory(svg, ".", &d, &message)) continue;  // refused cleanly
    const std::string once = host::writeDocumentToString(*d);
    std::unique_ptr<host::Document> again;
    ASSERT_EQ(host::readDocumentFromMemory(once, ".", &again, &message), kNoErr) << message;
    EXPECT_EQ(host::writeDocumentToString(*again), once);
  }
}

}  // namespace quox::test

namespace quox::test {

using Placed = DocTest;

TEST_F(Placed, PlacingReadsThePixelSizeAndReplacingKeepsThePlace) {
  ai::FilePath checker(testDataDir() + "/host/checker.png"), red(testDataDir() + "/host/red.jpg");
  AIArtHandle empty = nullptr;
  sAIArt->NewArt(kPlacedArt, kPlaceAboveAll, nullptr, &empty);
  AIPlaceRequestData req;
  // The old art here is a placed object without a file, so the first request fills an empty place
  // and the later one swaps a real image.
  req.m_lPlaceMode = kForceReplace;
  req.m_hOldArt = empty;
  req.m_pFilePath = &checker;
  ASSERT_EQ(sAIPlaced->ExecPlaceRequest(req), kNoErr);
  AIArtHandle placed = req.m_hNewArt;
  AIRealRect bb;
  sAIPlaced->GetPlacedBoundingBox(placed, &bb);
  // One pixel counts as one point before the matrix is applied, with the origin at the bottom
  // left: 40 wide and 20 high.
  EXPECT_EQ(bb, (AIRealRect{0, 20, 40, 0}));
  AIRealMatrix m{0.5, 0, 0, 0.5, 100, 200};
  sAIPlaced->SetPlacedMatrix(placed, &m);
  AIRealRect b;
  sAIArt->GetArtBounds(placed, &b);
  // The right edge is 100 + 40 * 0.5 = 120 and the top is 200 + 20 * 0.5 = 210.
  EXPECT_EQ(b, (AIRealRect{100, 210, 120, 200}));
  const char* v = "x";
  sAITag->SetTag(placed, "keep", kTagString, v);
  // Replacing by a JPEG of another size: same place and scale per pixel, old art gone.
  req = AIPlaceRequestData{};
  req.m_lPlaceMode = kForceReplace;
  req.m_hOldArt = placed;
  req.m_pFilePath = &red;
  ASSERT_EQ(sAIPlaced->ExecPlaceRequest(req), kNoErr);
  EXPECT_FALSE(sAIArt->ValidArt(placed, true));
  sAIArt->GetArtBounds(req.m_hNewArt, &b);
  // The matrix is carried over, not the size: the JPEG of 30 by 10 pixels at scale 0.5 ends at 100
  // + 15 = 115 and 200 + 5 = 205.
  EXPECT_EQ(b, (AIRealRect{100, 205, 115, 200}));
  ai::FilePath f;
  sAIPlaced->GetPlacedFileSpecification(req.m_hNewArt, f);
  EXPECT_EQ(f, red);
  AIArtHandle raster = nullptr;
  ASSERT_EQ(sAIPlaced->EmbedPlacedArt(req.m_hNewArt, &raster), kNoErr);
  int16_t type;
  sAIArt->GetArtType(raster, &type);
  EXPECT_EQ(type, kRasterArt);
  // The raster still knows which file it came from after being embedded.
  sAIRaster->GetRasterFileSpecification(raster, f);
  EXPECT_EQ(f, red);
}

TEST_F(Placed, MissingOrUnreadableFilesAreRefusedAndChangeNothing) {
  AIArtHandle empty = nullptr;
  sAIArt->NewArt(kPlacedArt, kPlaceAboveAll, nullptr, &empty);
  ai::FilePath missing("/no/such/image.png"), notImage(testDataDir() + "/host/plain_drawing.svg");
  AIPlaceRequestData req;
  req.m_hOldArt = empty;
  req.m_pFilePath = &missing;
  EXPECT_EQ(sAIPlaced->ExecPlaceRequest(req), kCantOpenFileErr);
  // This file exists but holds no image, so the error is that of bad content and not that of a
  // file that cannot be opened.
  req.m_pFilePath = &notImage;
  EXPECT_EQ(sAIPlaced->ExecPlaceRequest(req), kBadDocumentFileErr);
  EXPECT_EQ(req.m_hNewArt, nullptr);
  // The old art is still valid, so a failed request does not remove it before the new image is
  // known to be good.
  EXPECT_TRUE(sAIArt->ValidArt(empty, true));
  AIArtHandle raster = nullptr;
  sAIArt->NewArt(kRasterArt, kPlaceAboveAll, nullptr, &raster);
  ai::FilePath f;
  // Raster art made directly never had a file, and the query says so with an error code.
  EXPECT_EQ(sAIRaster->GetRasterFileSpecification(raster, f), kNoFileInfoErr);
}

}  // namespace quox::test
