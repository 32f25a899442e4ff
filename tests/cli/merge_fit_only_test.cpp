// `quox merge --fit-only`: the text-fit panel's apply button from the terminal. The
// fitted texts are read back from the written document (and a PDF through poppler),
// the same fit done by the engine alone gives the same file, the template stays as
// it was, and wrong option forms are refused.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "cli/quox_plugin.h"
#include "host/app/host.h"
#include "host/io/document_file.h"
#include "host/model/art.h"
#include "host/model/document.h"
#include "host/model/text.h"
#include "host/sdk/AIArt.h"
#include "host/sdk/DocumentSuites.h"
#include "merge/engine/engine_presets.h"
#include "merge/engine/text_fit.h"
#include "tests/cli/run_quox.h"

namespace {

using quox::cli_testing::runQuox;
using quox::cli_testing::runShell;

// hScale is a factor, 1.0 meaning 100 percent. The defaulted comparison is exact on the double, so
// two texts compare equal only when the fit gave both the very same scale.
struct Fit {
  int32_t tracking;
  double hScale;
  bool operator==(const Fit&) const = default;
};

class MergeFitOnly : public ::testing::Test {
 protected:
  // The process id and test name keep tests that run side by side out of each other's folder, and
  // the folder is emptied first in case an earlier process had the same id. HOME and the
  // configuration folder point inside it, which keeps the user's own settings out of the results.
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("quox_fit_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    // Two steps up from the test data, then into resources: /src/tests/data gives /src/resources.
    // QUOX_TEST_DATA must not end in a slash, since parent_path() would then spend its first step
    // on removing that slash.
    setenv("QUOX_PLUGIN_DIR", (std::filesystem::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
    templ_ = (dir_ / "fit.svg").string();
    std::filesystem::copy_file(std::string(QUOX_TEST_DATA) + "/merge/fit_template.svg", templ_);
    templateBytes_ = read(templ_);
  }
  // The comparison has to come before the folder is removed, as read() gives "" for a file that is
  // gone. It runs after each test here, so a refused run that touched the template fails too.
  void TearDown() override {
    EXPECT_EQ(read(templ_), templateBytes_) << "the template is never written";
    std::filesystem::remove_all(dir_);
  }
  // Binary mode keeps the bytes as they are on disk for exact comparison. A file that cannot be
  // opened reads as "" without an error, so callers first check that the run succeeded.
  static std::string read(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  int fit(std::vector<std::string> extra, const std::string& out, std::string* err = nullptr) {
    std::vector<std::string> args{"merge", templ_, "--fit-only", "-o", out};
    args.insert(args.end(), extra.begin(), extra.end());
    return runQuox(args, err);
  }
  // Tracking and horizontal scale of each named text of a written document.
  static std::map<std::string, Fit> fitsOf(const std::string& path) {
    // EXPECT is used because ASSERT cannot leave a function that returns a value; the null check
    // below then hands back an empty map.
    std::unique_ptr<quox::host::Document> d;
    std::string message;
    EXPECT_EQ(quox::host::readDocumentFile(path, &d, &message), kNoErr) << message;
    std::map<std::string, Fit> fits;
    if (!d) return fits;
    // Walks the top-level objects of the front layer without entering groups. The first run stands
    // for the whole text, and of two texts with one name the later replaces the earlier.
    for (ArtObject* a = d->layers.front()->group->firstChild; a; a = a->below)
      if (a->text) fits[a->name] = {a->text->story->runs.front().features.tracking, a->text->story->runs.front().features.hScale};
    return fits;
  }
  std::filesystem::path dir_;
  std::string templ_, templateBytes_;
};

const Fit kUnfitted{0, 1.0};

TEST_F(MergeFitOnly, FitsTheNamedTextsOnly) {
  const std::string out = (dir_ / "out.svg").string();
  std::string err;
  ASSERT_EQ(fit({"--tracking", "-50~0", "--scale", "100", "--object", "wide"}, out, &err), 0) << err;
  EXPECT_NE(err.find("1 text fitted"), std::string::npos) << err;
  auto fits = fitsOf(out);
  EXPECT_EQ(fits["wide"].tracking, -50);  // the lowest tracking, then narrowed
  EXPECT_LT(fits["wide"].hScale, 1.0);
  EXPECT_GT(fits["wide"].hScale, 0.5);
  // operator[] adds {0, 0.0} for a name the document lacks. That differs from kUnfitted, whose
  // scale is 1.0, so a lost text fails here instead of passing as untouched.
  for (const char* other : {"other", "short", "point"}) EXPECT_EQ(fits[other], kUnfitted) << other;
}

TEST_F(MergeFitOnly, EveryTextWithoutObjectsAndShrinkOnlyKeepsShortTexts) {
  const std::string out = (dir_ / "out.svg").string(), shrunk = (dir_ / "shrunk.svg").string();
  std::string err;
  ASSERT_EQ(fit({"--tracking", "-50~0", "--scale", "100"}, out, &err), 0) << err;
  auto fits = fitsOf(out);
  EXPECT_EQ(fits["wide"], fits["other"]);
  EXPECT_LT(fits["other"].hScale, 1.0);
  EXPECT_GT(fits["short"].hScale, 1.0);  // a text that fits is widened to its frame
  EXPECT_EQ(fits["point"], kUnfitted);   // point text has no frame to fit
  ASSERT_EQ(fit({"--tracking", "-50~0", "--scale", "100", "--shrink-only"}, shrunk, &err), 0) << err;
  fits = fitsOf(shrunk);
  EXPECT_LT(fits["wide"].hScale, 1.0);
  EXPECT_EQ(fits["short"], kUnfitted);
}

TEST_F(MergeFitOnly, PdfShowsTheWholeFittedText) {
  const std::string pdf = (dir_ / "out.pdf").string();
  std::string err, text;
  ASSERT_EQ(fit({"--tracking", "-50~0", "--scale", "100", "--object", "wide"}, pdf, &err), 0) << err;
  ASSERT_EQ(runShell("pdftotext -layout '" + pdf + "' -", &text), 0) << text;
  // The newline after T proves that the line ends there. In the next check the newline after M
  // matters most: ABCDEFGHIJKLM also begins the fitted line, and only the line end tells the 13
  // letters that show from the full 20.
  EXPECT_NE(text.find("ABCDEFGHIJKLMNOPQRST\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nABCDEFGHIJKLM\n"), std::string::npos) << "the other text still overflows its frame\n" << text;
}

TEST_F(MergeFitOnly, EqualsTheEnginesFitAlone) {
  const std::string out = (dir_ / "panel.svg").string(), engine = (dir_ / "engine.svg").string();
  std::string err;
  ASSERT_EQ(fit({"--tracking", "-30~10", "--scale", "90", "--shrink-only", "--object", "wide", "--object", "short"},
                out, &err),
            0)
      << err;
  {
    // The same home and configuration folders that SetUp gives the command through the
    // environment, so that both fits start from the same settings.
    quox::host::HostOptions o;
    o.homeFolder = dir_.string();
    o.configHome = (dir_ / "config").string();
    quox::host::Host host(o);
    ASSERT_EQ(host.load(quox::cli::pluginEntry()), kNoErr);
    ASSERT_EQ(host.runEvent([&] {
      quox::host::Document* d = nullptr;
      std::string message;
      if (ASErr err = quox::host::openDocument(templ_, &d, &message)) return err;
      // adjustText() is given no objects, so the selection decides what it fits. It is cleared
      // first to leave exactly the two texts that the command was given with --object.
      sAIMatchingArt->DeselectAll();
      for (ArtObject* a = d->layers.front()->group->firstChild; a; a = a->below)
        if (a->name == "wide" || a->name == "short") sAIArt->SetArtUserAttr(a, kArtSelected, kArtSelected);
      quox::Params_TextAdjust settings;
      // The command's options in the engine's terms: -30~10 becomes the two tracking bounds,
      // --scale 90 the factor 0.9, and --shrink-only the flag set to 1.
      settings.trackingMin = -30, settings.trackingMax = 10, settings.hScalingStart = 0.9, settings.hScalingSmaller_f = 1;
      if (ASErr err = quox::adjustText(settings)) return err;
      return quox::host::writeDocumentFile(*d, engine, &message);
    }), kNoErr);
    host.shutdown();
  }
  quox::host::closeAllDocuments();
  EXPECT_EQ(read(out), read(engine));
}

TEST_F(MergeFitOnly, RefusesWrongFormsAndWritesNothing) {
  const std::string out = (dir_ / "out.svg").string();
  // Code 2 is a command line refused for its form; code 1 is a well-formed one that fails on what
  // it names, such as an output that is the template or an object that is not there.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* says;
  } cases[] = {
      {{"merge", templ_, "--fit-only", "--scale", "100", "-o", out}, 2, "--tracking MIN~MAX"},
      {{"merge", templ_, "--fit-only", "--tracking", "5~-5", "--scale", "100", "-o", out}, 2, "MIN <= MAX"},
      {{"merge", templ_, "--fit-only", "--tracking", "-2000~0", "--scale", "100", "-o", out}, 2, "-1000"},
      {{"merge", templ_, "--fit-only", "--tracking", "-50~0", "--scale", "1", "-o", out}, 2, "--scale PCT"},
      {{"merge", templ_, "--fit-only", "--tracking", "-50~0", "--scale", "100"}, 2, "-o OUT"},
      {{"merge", templ_, "--tracking", "-50~0", "-o", out}, 2, "go with --fit-only"},
      {{"merge", templ_, "--fit-only", "--tracking", "-50~0", "--scale", "100", "--data", templ_, "-o", out}, 2,
       "takes no data"},
      {{"merge", templ_, "--fit-only", "--tracking", "-50~0", "--scale", "100", "-o", templ_}, 1, "is the template"},
      {{"merge", templ_, "--fit-only", "--tracking", "-50~0", "--scale", "100", "--object", "nothing", "-o", out}, 1,
       "必要なオブジェクトが選択されていません。"},
  };
  // A plain SVG's id names its text, but a point text has no frame to fit.
  const std::string plain = (dir_ / "plain.svg").string();
  // The stream is a temporary, destroyed at the end of this statement, so the file is flushed and
  // closed before the command below opens it.
  std::ofstream(plain) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">)"
                       << R"(<text id="title" x="10" y="50" font-size="10">Hello</text></svg>)";
  std::string err;
  EXPECT_EQ(runQuox({"merge", plain, "--fit-only", "--tracking", "-50~0", "--scale", "100", "--object", "title",
                     "-o", out},
                    &err),
            1);
  EXPECT_NE(err.find("「エリア内文字」か「パス上文字」で有効です。"), std::string::npos) << err;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.says);
    std::string err;
    EXPECT_EQ(runQuox(c.args, &err), c.code) << err;
    EXPECT_NE(err.find(c.says), std::string::npos) << err;
    // All cases share this path and nothing removes it between them, so a file left by the plain
    // SVG's run above would show up here as well. The case that names the template as output is
    // covered by TearDown.
    EXPECT_FALSE(std::filesystem::exists(out));
  }
}

}  // namespace
