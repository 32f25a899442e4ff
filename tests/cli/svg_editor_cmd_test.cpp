// Templates designed in another SVG editor: a barcode imported into an Inkscape
// label, moved and scaled there, marked with `quox merge --assign` and merged; and
// drawings as editors write them, drawn by `quox render` as librsvg draws them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "tests/cli/merge_run_fixture.h"
#include "tests/cli/run_quox.h"
#include "tests/support/svg_view.h"
#include "tests/support/symbol_reader.h"

namespace quox::test {
namespace {

namespace fs = std::filesystem;
using cli_testing::runQuox;
using cli_testing::runShell;

std::string data(const std::string& name) { return std::string(QUOX_TEST_DATA) + "/" + name; }

struct Box {
  int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;  // inclusive
  bool empty() const { return right < left; }
};

// The ink (grey below 128) within [x0, x1) x [y0, y1).
Box inkIn(const GrayImage& img, int x0, int y0, int x1, int y1) {
  Box b;
  for (int y = std::max(0, y0); y < std::min(img.height, y1); ++y)
    for (int x = std::max(0, x0); x < std::min(img.width, x1); ++x)
      if (img.at(x, y) < 128) {
        b.left = std::min(b.left, x), b.right = std::max(b.right, x);
        b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
      }
  return b;
}

// The part [x0, x1) x [y0, y1) of an image, with a white border for the readers.
GrayImage part(const GrayImage& img, int x0, int y0, int x1, int y1, int border) {
  GrayImage out(x1 - x0 + 2 * border, y1 - y0 + 2 * border);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) out.pixels[size_t(y - y0 + border) * out.width + (x - x0 + border)] = img.at(x, y);
  return out;
}

// The pixels of a whose grey is more than a third of black from every pixel of b
// at most one pixel away: what an edge drawn a part of a pixel elsewhere does not explain.
size_t pixelsApart(const GrayImage& a, const GrayImage& b) {
  size_t apart = 0;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) {
          const int bx = x + dx, by = y + dy;
          near = bx >= 0 && by >= 0 && bx < b.width && by < b.height && std::abs(a.at(x, y) - b.at(bx, by)) <= 85;
        }
      apart += !near;
    }
  return apart;
}

void expectNear(const Box& got, const Box& want, int pixels) {
  EXPECT_FALSE(got.empty());
  EXPECT_NEAR(got.left, want.left, pixels);
  EXPECT_NEAR(got.top, want.top, pixels);
  EXPECT_NEAR(got.right, want.right, pixels);
  EXPECT_NEAR(got.bottom, want.bottom, pixels);
}

class QuoxSvgEditor : public cli_testing::MergeRunTest {
 protected:
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The Inkscape label with its name, price and barcode assigned fields 1, 2 and 3.
  std::string assignedLabel(const std::string& label = data("merge/inkscape_label.svg")) {
    std::string err;
    const struct {
      const char *field, *object, *from, *to;
    } steps[] = {{"1", "name", nullptr, "a1.svg"}, {"2", "price", "a1.svg", "a2.svg"}, {"3", "barcode", "a2.svg", "a3.svg"}};
    for (const auto& s : steps) {
      EXPECT_EQ(runQuox({"merge", s.from ? path(s.from) : label, "--assign", s.field, "--object", s.object, "-o", path(s.to)},
                        &err),
                0)
          << err;
      EXPECT_NE(err.find("1 object assigned"), std::string::npos) << err;
    }
    return path("a3.svg");
  }

  // The assigned label merged with its 24 records: the barcode is the one object of
  // the three marked that is not a text, and each page's reads as its record's code
  // at the place and size the Inkscape label shows it.
  void expectEveryLabelReadsWhereShown(const std::string& templ);
};

// The road of the README's section on designing in an SVG editor: a barcode made by
// `quox barcode`, imported into a label in Inkscape, moved and scaled there and saved
// (tests/data/merge/inkscape_label.svg was saved so by Inkscape 1.2), marked by its
// label and merged: every label's barcode reads as its record's code, at the place and
// size the label shows it.
TEST_F(QuoxSvgEditor, ABarcodePlacedInInkscapeIsRegeneratedWhereItWasPut) {
  expectEveryLabelReadsWhereShown(assignedLabel());
}

// The same label after Python's ElementTree wrote it again, as XML tools do: the
// host's names under prefixes of the tool's own (ns1:, ns3:) and SVG's names under a
// prefix (ns0:svg) or as the default namespace. Read by their namespaces, the fields
// are the same three and every label reads as its record's code where it is shown.
TEST_F(QuoxSvgEditor, ATemplateWrittenAgainByElementTreeMergesTheSame) {
  const struct {
    const char* file;
    bool assign;  // assigned after ElementTree wrote it, else before
  } cases[] = {
      {"merge/elementtree_label.svg", false},           // ET.register_namespace('', SVG)
      {"merge/elementtree_prefixed_label.svg", false},  // ElementTree's own prefixes throughout
      {"merge/elementtree_inkscape_label.svg", true},   // the Inkscape label itself, then assigned
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    expectEveryLabelReadsWhereShown(c.assign ? assignedLabel(data(c.file)) : data(c.file));
  }
}

void QuoxSvgEditor::expectEveryLabelReadsWhereShown(const std::string& templ) {
  std::string err, listing;
  // The barcode is marked, not its printed digits.
  ASSERT_EQ(runQuox({"merge", templ, "--show-assignments"}, &err, &listing), 0) << err;
  EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 3) << listing;
  const std::string pdf = path("labels.pdf");
  ASSERT_EQ(runQuox({"merge", templ, "--data", data("merge/inkscape_records.tsv"), "--artboards", "-o", pdf}, &err), 0)
      << err;
  EXPECT_NE(err.find("24 records placed on 24 pages"), std::string::npos) << err;

  // Where a viewer shows the template's barcode: the label's right part, inside its frame
  // (70 x 37 mm at 254 dpi is 700 x 370 pixels, 10 a millimetre).
  const GrayImage shown = grayOnWhite(renderSvgWithLibrsvg(cli_testing::MergeRunTest::bytes(data("merge/inkscape_label.svg")), 700, 370));
  const Box area{300, 20, 680, 350};
  const Box want = inkIn(shown, area.left, area.top, area.right, area.bottom);
  ASSERT_FALSE(want.empty());
  EXPECT_GT(want.right - want.left, 250);  // the barcode at 80 %, some 30 mm wide

  std::string out;
  ASSERT_EQ(runShell("pdftoppm -r 254 -png '" + pdf + "' '" + path("page") + "'", &out), 0) << out;
  std::ifstream records(data("merge/inkscape_records.tsv"));
  std::string line;
  for (int page = 1; std::getline(records, line); ++page) {
    const std::string code = line.substr(line.rfind('\t') + 1);
    SCOPED_TRACE(code);
    char name[32];
    std::snprintf(name, sizeof name, "page-%02d.png", page);
    GrayImage img;
    ASSERT_TRUE(readPng(path(name), img));
    // poppler counts a page's part pixel whole.
    ASSERT_NEAR(img.width, 700, 1);
    ASSERT_NEAR(img.height, 370, 1);
    expectNear(inkIn(img, area.left, area.top, area.right, area.bottom), want, 2);
    const GrayImage symbol = part(img, area.left, area.top, area.right, area.bottom, 20);
    EXPECT_EQ(textsOf(readWithZXing(symbol)), std::vector<std::string>{code});
    EXPECT_EQ(textsOf(readWithZbar(symbol)), std::vector<std::string>{code});
  }
}

// --assign names the object that cannot take what it gives, and an --object no object
// is named, with the reason alone; the template is not written.
TEST_F(QuoxSvgEditor, AssignRefusesWhatCannotTakeAField) {
  const struct {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"--assign", "1", "--object", "rect1"}, 1,
       "rect1 is a path: a field goes into a text, a placed or raster image or a barcode group"},
      {{"--assign", "page", "--object", "barcode"}, 1, "barcode is not a text: a page number goes into a text"},
      {{"--assign", "1", "--object", "nobody"}, 1, "quox merge: no object of the template is named nobody\n"},
      {{"--assign", "1", "--object", "name"}, 0, "1 object assigned"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[3]);
    fs::remove(path("out.svg"));
    std::vector<std::string> args{"merge", data("merge/inkscape_label.svg")};
    args.insert(args.end(), c.args.begin(), c.args.end());
    args.insert(args.end(), {"-o", path("out.svg")});
    std::string err;
    EXPECT_EQ(runQuox(args, &err), c.code) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_EQ(err.find("!nNo"), std::string::npos) << err;
    EXPECT_EQ(err.find("!oBj"), std::string::npos) << err;
    EXPECT_EQ(fs::exists(path("out.svg")), c.code == 0);
  }
}

// Assignment tags written by hand into a plain SVG, as the help shows them, mark its
// fields.
TEST_F(QuoxSvgEditor, HandWrittenTagsInAPlainSvgMarkItsFields) {
  std::ofstream(path("plain.svg"))
      << "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1' width='80mm' height='50mm' "
         "viewBox='0 0 80 50'><text x='4' y='8' style='font-size:4px;font-family:DejaVu Sans'>"
         "<q:tag name='ZLM_kvrpd_Assign_L' type='string' value='1'/>Name</text>"
         "<text x='4' y='16' style='font-size:4px;font-family:DejaVu Sans'>"
         "<q:tag name='ZLM_kvrpd_Assign_L' type='string' value='2'/>Town</text></svg>";
  std::ofstream(path("people.tsv")) << "Ada\tLondon\nGrace\tArlington\n";
  std::string err, out;
  ASSERT_EQ(runQuox({"merge", path("plain.svg"), "--data", path("people.tsv"), "--rows", "2", "-o", path("people.pdf")},
                    &err),
            0)
      << err;
  EXPECT_NE(err.find("2 records placed"), std::string::npos) << err;
  ASSERT_EQ(runShell("pdftotext '" + path("people.pdf") + "' -", &out), 0) << out;
  for (const char* word : {"Ada", "London", "Grace", "Arlington"}) EXPECT_NE(out.find(word), std::string::npos) << word;
  EXPECT_EQ(out.find("Name"), std::string::npos) << out;
}

// A text placed by its lines alone lies where its lines are, so the cells of a label
// drawn so are the label's size.
TEST_F(QuoxSvgEditor, TextsPlacedByTheirLinesKeepTheCellsTheLabelsSize) {
  const std::string templ = write(
      "lines.svg",
      "<svg xmlns='http://www.w3.org/2000/svg' xmlns:q='urn:quox:host-document:1' width='70mm' height='80mm' "
      "viewBox='0 0 70 80'><rect width='70' height='37' style='fill:none;stroke:#000;stroke-width:0.2'/>"
      "<text style='font-size:4px;font-family:DejaVu Sans'><q:tag name='ZLM_kvrpd_Assign_L' type='string' value='1'/>"
      "<tspan x='5' y='10'>Name</tspan></text></svg>");
  const std::string records = write("names.tsv", "Ada\nGrace\n");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", records, "--rows", "2", "-o", path("out.svg")}, &err), 0) << err;
  EXPECT_NE(err.find("2 records placed"), std::string::npos) << err;
  host::Document* d = open(path("out.svg"));
  ASSERT_NE(d, nullptr);
  std::vector<std::pair<std::string, double>> lines;  // text, top in points
  AIMatchingArtSpec wanted{kTextFrameArt, 0, 0};
  AIArtHandle** list = nullptr;
  int32_t count = 0;
  ASSERT_EQ(sAIMatchingArt->GetMatchingArt(&wanted, 1, &list, &count), kNoErr);
  for (int32_t i = 0; i < count; ++i) {
    AIRealRect b;
    sAIArt->GetArtBounds((*list)[i], &b);
    ATE::ITextRange t;
    sAITextFrame->GetATETextRange((*list)[i], &t);
    lines.emplace_back(t.GetContentsUTF8(), b.top);
  }
  sAIMdMemory->MdMemoryDisposeHandle(list);
  std::sort(lines.begin(), lines.end());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].first, "Ada");
  EXPECT_EQ(lines[1].first, "Grace");
  EXPECT_NEAR(lines[0].second - lines[1].second, 37 * 72 / 25.4, 0.01);
  EXPECT_NEAR(lines[0].second, (80 - 10) * 72 / 25.4, 4 * 72 / 25.4);  // the first line's baseline 10 mm down
}

// Drawings as editors write them, drawn by `quox render` as librsvg draws them: the
// same page size, the ink in the same place, and no pixels apart but what edges drawn
// within a pixel of each other make.
TEST_F(QuoxSvgEditor, EditorsDrawingsRenderAsLibrsvgDrawsThem) {
  const struct {
    const char* file;
    const char* dpi;
    int width, height;
    double pageWidth, pageHeight;  // the page in pixels, parts kept
    // The share of pixels apart (see pixelsApart): texts are set without kerning, so
    // their glyphs stand a little apart from pango's.
    double apart;
  } cases[] = {
      {"host/editors/tspan_lines.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.02},
      {"host/editors/rounded_dashed.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.002},
      {"host/editors/scaled_barcode.svg", "300", 441, 322, 105.70393700787403 / 72 * 300, 77.06551181102361 / 72 * 300,
       0.002},
      {"merge/inkscape_label.svg", "254", 700, 370, 700, 370, 0.01},
      {"host/editors/text_styles.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.005},
      {"host/editors/opacity.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.002},
      {"host/editors/nested_svg.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.002},
      // The host's own objects, a fill recoloured and a line restyled and dashed in an editor.
      {"host/editors/edited_host_look.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.002},
      {"host/editors/clones.svg", "300", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300, 0.002},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string err;
    ASSERT_EQ(runQuox({"render", data(c.file), "-o", path("drawn.png"), "--dpi", c.dpi}, &err), 0) << err;
    EXPECT_EQ(err, "");
    GrayImage drawn;
    ASSERT_TRUE(readPng(path("drawn.png"), drawn));
    ASSERT_EQ(drawn.width, c.width);
    ASSERT_EQ(drawn.height, c.height);
    const SvgPixels viewer = renderSvgWithLibrsvg(cli_testing::MergeRunTest::bytes(data(c.file)), c.width, c.height, c.pageWidth, c.pageHeight);
    ASSERT_TRUE(viewer.error.empty()) << viewer.error;
    const GrayImage wanted = grayOnWhite(viewer);
    expectNear(inkIn(drawn, 0, 0, c.width, c.height), inkIn(wanted, 0, 0, c.width, c.height), 2);
    // Every line of ink lies where the viewer draws it.
    const auto inkedRows = [](const GrayImage& img) {
      std::vector<bool> rows(size_t(img.height));
      for (int y = 0; y < img.height; ++y) rows[size_t(y)] = !inkIn(img, 0, y, img.width, y + 1).empty();
      return rows;
    };
    const std::vector<bool> rowsDrawn = inkedRows(drawn), rowsWanted = inkedRows(wanted);
    for (int y = 1; y + 1 < c.height; ++y)
      if (rowsDrawn[size_t(y)] != rowsWanted[size_t(y)])
        EXPECT_TRUE(rowsDrawn[size_t(y)] ? rowsWanted[size_t(y - 1)] || rowsWanted[size_t(y + 1)]
                                         : rowsDrawn[size_t(y - 1)] || rowsDrawn[size_t(y + 1)])
            << "row " << y;
    const size_t apart = pixelsApart(drawn, wanted) + pixelsApart(wanted, drawn);
    EXPECT_LT(double(apart) / double(drawn.pixels.size()), c.apart) << apart << " pixels apart";
  }
}

// What an editor gave the host's objects that their model cannot take (a gradient, a
// text's colour set on the text) is named with the object and the property.
TEST_F(QuoxSvgEditor, EditsTheHostsObjectsCannotTakeAreNamed) {
  std::string err;
  ASSERT_EQ(runQuox({"render", data("host/editors/edited_host_gradient.svg"), "-o", path("drawn.png")}, &err), 0)
      << err;
  for (const char* says : {"fill \"url(#grad)\" an editor gave \"bar\" is not taken",
                           "fill an editor gave the text \"digits\" not taken"})
    EXPECT_NE(err.find(says), std::string::npos) << err;
}

// What the reader leaves out of a drawing is told once for each kind, with its count,
// and an object left out, asked for by the name the editor gave it, is told as left out
// (and what it is), not as missing.
TEST_F(QuoxSvgEditor, WhatTheReaderLeavesOutIsToldOnceAKind) {
  std::string err;
  ASSERT_EQ(runQuox({"render", data("host/editors/left_out.svg"), "-o", path("drawn.png")}, &err), 0) << err;
  for (const char* says : {"<foreignObject> element x3", "clone (<use>) of an element the file does not hold",
                           "font \"'Quox No Such Face'\" not installed, set in the default font x2"}) {
    SCOPED_TRACE(says);
    const size_t at = err.find(says);
    ASSERT_NE(at, std::string::npos) << err;
    EXPECT_EQ(err.find(says, at + 1), std::string::npos) << err;
  }
  EXPECT_EQ(err.find("not installed, set in the default font;"), std::string::npos) << err;
  const struct {
    const char* object;
    const char* says;
  } cases[] = {
      {"note", "quox merge: note is left out as the template is read (<foreignObject> element)\n"},
      {"logo copy", "quox merge: logo copy is left out as the template is read (clone (<use>) of an element the file "
                    "does not hold)\n"},
      {"nobody", "quox merge: no object of the template is named nobody\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.object);
    EXPECT_EQ(runQuox({"merge", data("host/editors/left_out.svg"), "--assign", "1", "--object", c.object, "-o",
                       path("out.svg")},
                      &err),
              1);
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    EXPECT_FALSE(fs::exists(path("out.svg")));
  }
}

// What quox writes is drawn by viewers as quox draws it: a dashed line (drawn solid
// by every viewer while its dashes were the host's own attribute alone) is dashed in
// librsvg's picture of the file too.
TEST_F(QuoxSvgEditor, DashesQuoxWritesAreDrawnDashedByViewers) {
  const struct {
    const char* file;
    int width, height;
    double pageWidth, pageHeight;
  } cases[] = {
      {"host/editors/rounded_dashed.svg", 709, 355, 60 / 25.4 * 300, 30 / 25.4 * 300},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    std::string err;
    ASSERT_EQ(runQuox({"render", data(c.file), "-o", path("written.svg")}, &err), 0) << err;
    ASSERT_EQ(runQuox({"render", path("written.svg"), "-o", path("drawn.png"), "--dpi", "300"}, &err), 0) << err;
    GrayImage drawn;
    ASSERT_TRUE(readPng(path("drawn.png"), drawn));
    ASSERT_EQ(drawn.width, c.width);
    ASSERT_EQ(drawn.height, c.height);
    const SvgPixels viewer = renderSvgWithLibrsvg(cli_testing::MergeRunTest::bytes(path("written.svg")), c.width,
                                                  c.height, c.pageWidth, c.pageHeight);
    ASSERT_TRUE(viewer.error.empty()) << viewer.error;
    const GrayImage shown = grayOnWhite(viewer);
    const size_t apart = pixelsApart(drawn, shown) + pixelsApart(shown, drawn);
    EXPECT_LT(double(apart) / double(drawn.pixels.size()), 0.002) << apart << " pixels apart";
  }
}

// The texts quox writes keep their whitespace (xml:space="preserve"), so an editor
// measures and turns a text by every character it holds: each holds its lines'
// characters alone, and the file reads back to the same bytes. Whatever command wrote it.
TEST_F(QuoxSvgEditor, TextsQuoxWritesHoldNoWhitespaceButTheirLines) {
  const std::vector<std::string> commands[] = {
      {"barcode", "jan13", "490123456789", "-o", path("written.svg")},
      {"render", data("merge/inkscape_label.svg"), "-o", path("written.svg")},
      {"merge", assignedLabel(), "--data", data("merge/inkscape_records.tsv"), "-o", path("written.svg")},
  };
  for (const auto& args : commands) {
    SCOPED_TRACE(args[0]);
    std::string err;
    ASSERT_EQ(runQuox(args, &err), 0) << err;
    const std::string written = cli_testing::MergeRunTest::bytes(path("written.svg"));
    pugi::xml_document x;
    ASSERT_TRUE(x.load_buffer(written.data(), written.size(), pugi::parse_default | pugi::parse_ws_pcdata));
    size_t texts = 0;
    for (pugi::xpath_node t : x.select_nodes("//text[@xml:space='preserve']")) {
      ++texts;
      // Every character data below the text, and the tspans' own.
      std::string all, lines;
      const std::function<void(pugi::xml_node, bool)> collect = [&](pugi::xml_node n, bool inLine) {
        for (pugi::xml_node c : n.children()) {
          if (c.type() == pugi::node_pcdata) {
            all += c.value();
            if (inLine) lines += c.value();
          } else if (c.type() == pugi::node_element) {
            collect(c, inLine || std::string(c.name()) == "tspan");
          }
        }
      };
      collect(t.node(), false);
      EXPECT_FALSE(lines.empty());
      EXPECT_EQ(all, lines);
    }
    EXPECT_GT(texts, 0u);
    ASSERT_EQ(runQuox({"render", path("written.svg"), "-o", path("again.svg")}, &err), 0) << err;
    EXPECT_EQ(cli_testing::MergeRunTest::bytes(path("again.svg")), written);
  }
}

// A text's weight and slant, on the text, in its style or on a restyled part of a line,
// choose the face fontconfig chooses for them, the generic families included, as viewers
// do; a part of a line in a tspan of its own keeps its text and the rest of the line.
TEST_F(QuoxSvgEditor, TextStylesChooseTheFacesFontconfigChooses) {
  const std::string pdf = path("styles.pdf");
  std::string err, out;
  ASSERT_EQ(runQuox({"render", data("host/editors/text_styles.svg"), "-o", pdf}, &err), 0) << err;
  EXPECT_EQ(err, "");
  ASSERT_EQ(runShell("pdftotext -layout '" + pdf + "' -", &out), 0) << out;
  for (const char* line : {"Name Bold rest", "Italic serif", "Mono 0123"}) EXPECT_NE(out.find(line), std::string::npos) << out;
  // The faces the PDF holds, without their subset tags, against fontconfig's own answers.
  ASSERT_EQ(runShell("pdffonts '" + pdf + "' | tail -n +3 | cut -d' ' -f1 | sed 's/^[A-Z]*+//' | sort -u", &out), 0) << out;
  std::string want, face;
  for (const char* pattern : {"sans-serif", "sans-serif:bold", "serif:italic", "monospace:bold"}) {
    ASSERT_EQ(runShell(std::string("fc-match -f '%{postscriptname}\\n' '") + pattern + "'", &face), 0) << face;
    want += face;
  }
  ASSERT_EQ(runShell("printf '" + want + "' | sort -u", &want), 0) << want;
  EXPECT_EQ(out, want);
}

}  // namespace
}  // namespace quox::test
