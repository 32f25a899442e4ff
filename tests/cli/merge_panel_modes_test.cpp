// `quox merge --assign-serial / --assign-record / --unassign`: assignments made on
// the serial and scattered-record pages, read back from the written document and
// run by the engine path, whose outputs equal those of hand-tagged templates.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>

#include "host/model/document.h"
#include "tests/cli/run_quox.h"

namespace {

namespace fs = std::filesystem;
using quox::cli_testing::runQuox;

// Each test strips the assignment tags from a fixture template, runs `quox merge` on the copy in a
// folder of its own and reads the result back with regular expressions over the written SVG. Runs
// are chained through files: the output of one assignment is the template of the next, and the
// last one is filled by a serial or scattered run. A filled result is judged by its story texts,
// an assignment by its tag values, a refusal by exit code, message and the absence of an output
// file.
class QuoxMergePanelModes : public ::testing::Test {
 protected:
  void SetUp() override {
    // Process id and test name together keep tests running in parallel out of each other's
    // folders.
    dir_ = fs::temp_directory_path() /
           ("quox_mpm_" + std::to_string(::getpid()) + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // Settings are looked up inside the test's folder, so a run neither depends on the user's own
    // nor changes them.
    setenv("XDG_CONFIG_HOME", (dir_ / "config").c_str(), 1);
    setenv("HOME", dir_.c_str(), 1);
    // The resources folder is found two levels above QUOX_TEST_DATA; a trailing slash in that
    // macro would count as a level.
    setenv("QUOX_PLUGIN_DIR", (fs::path(QUOX_TEST_DATA).parent_path().parent_path() / "resources").c_str(), 1);
  }
  void TearDown() override {
    quox::host::closeAllDocuments();
    fs::remove_all(dir_);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // A file that cannot be opened reads as an empty string, so a check for missing tags means
  // something only after the run's exit code was asserted.
  static std::string bytes(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir_ / name, std::ios::binary) << text;
    return path(name);
  }
  // The fixture template without its assignment tags, its first text named `text`
  // and its first group named `group`.
  std::string untagged(const std::string& fixture, const std::string& name) {
    std::string s = bytes(std::string(QUOX_TEST_DATA) + "/merge/" + fixture);
    // The pattern takes the indentation and the line end too, so a tag's whole line goes.
    s = std::regex_replace(s, std::regex(R"( *<q:tag name="ZLM_kvrpd_Assign_[A-Za-z]+"[^>]*/>\n)"), "");
    // The replaced lengths, 6 here and 18 below, are those of the searched strings. A fixture
    // lacking either element makes replace throw out_of_range, so it needs a text and a plain
    // group.
    s.replace(s.find("<text "), 6, "<text q:name=\"text\" ");
    s.replace(s.find("<g q:type=\"group\">"), 18, "<g q:type=\"group\" q:name=\"group\">");
    return write(name, s);
  }
  // Sorted, with duplicates kept, so two outputs compare equal whatever the order of their
  // stories.
  static std::vector<std::string> storyTexts(const std::string& svg) {
    std::vector<std::string> out;
    const std::regex story(R"re(<q:story text="([^"]*)")re");
    for (std::sregex_iterator i(svg.begin(), svg.end(), story), e; i != e; ++i) out.push_back((*i)[1]);
    std::sort(out.begin(), out.end());
    return out;
  }
  // Values come in document order and still XML-escaped. The key goes into the pattern as it is,
  // so it must hold no regex characters, and the attributes must stand as name, type, value.
  static std::vector<std::string> tagValues(const std::string& svg, const std::string& key) {
    std::vector<std::string> out;
    const std::regex tag("<q:tag name=\"" + key + "\" type=\"string\" value=\"([^\"]*)\"");
    for (std::sregex_iterator i(svg.begin(), svg.end(), tag), e; i != e; ++i) out.push_back((*i)[1]);
    return out;
  }
  fs::path dir_;
};

TEST_F(QuoxMergePanelModes, SerialAssignmentsRunLikeTheHandTaggedTemplate) {
  const std::string templ = untagged("serial_template.svg", "t.svg");
  const std::string before = bytes(templ);
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--assign-serial", "A-0001", "--object", "text", "-o", path("a.svg")}, &err), 0)
      << err;
  EXPECT_NE(err.find("1 object assigned"), std::string::npos) << err;
  ASSERT_EQ(runQuox({"merge", path("a.svg"), "--assign-serial", "1", "--object", "group", "-o", path("b.svg")}, &err), 0)
      << err;
  EXPECT_EQ(bytes(templ), before);
  const std::string assigned = bytes(path("b.svg"));
  // The opening bracket is expected in its escaped form because tagValues does not decode
  // entities.
  EXPECT_EQ(tagValues(assigned, "ZLM_kvrpd_Assign_S"), (std::vector<std::string>{"&lt;SN>", "&lt;SN>"}));
  EXPECT_EQ(tagValues(assigned, "ZLM_kvrpd_Assign_Delta"), (std::vector<std::string>{"A-0001", "1"}));

  const std::vector<std::string> run = {"--serial", "--count", "3", "--columns", "3", "--quiet"};
  auto args = [&](const std::string& in, const std::string& out) {
    std::vector<std::string> v = {"merge", in};
    v.insert(v.end(), run.begin(), run.end());
    v.insert(v.end(), {"-o", out});
    return v;
  };
  ASSERT_EQ(runQuox(args(path("b.svg"), path("panel.svg")), &err), 0) << err;
  ASSERT_EQ(runQuox(args(std::string(QUOX_TEST_DATA) + "/merge/serial_template.svg", path("engine.svg")), &err), 0)
      << err;
  const auto panelTexts = storyTexts(bytes(path("panel.svg")));
  EXPECT_EQ(panelTexts, storyTexts(bytes(path("engine.svg"))));
  // Equal lists could both be empty or unfilled; a number beyond the start A-0001 shows that the
  // serials were counted on.
  EXPECT_NE(std::find(panelTexts.begin(), panelTexts.end(), "A-0101"), panelTexts.end());

  // With --unassign, --serial names the kind of assignment to remove, and one --object takes both
  // names.
  ASSERT_EQ(runQuox({"merge", path("b.svg"), "--unassign", "--serial", "--object", "text", "group", "-o",
                     path("c.svg")},
                    &err),
            0)
      << err;
  EXPECT_TRUE(tagValues(bytes(path("c.svg")), "ZLM_kvrpd_Assign_S").empty());
  EXPECT_TRUE(tagValues(bytes(path("c.svg")), "ZLM_kvrpd_Assign_Delta").empty());
}

TEST_F(QuoxMergePanelModes, RecordAssignmentTakesTheFieldOfTheRecordShown) {
  const std::string templ = untagged("scattered_template.svg", "t.svg");
  // Two records of three fields: 2:3 picks b3 and is stored in the tag as 2-3, while record 5 and
  // field 4 lie outside.
  const std::string data = write("d.tsv", "a1\ta2\ta3\nb1\tb2\tb3\n");
  std::string err;
  ASSERT_EQ(runQuox({"merge", templ, "--data", data, "--assign-record", "2:3", "--object", "text", "-o", path("a.svg")},
                    &err),
            0)
      << err;
  EXPECT_EQ(tagValues(bytes(path("a.svg")), "ZLM_kvrpd_Assign_P"), std::vector<std::string>{"2-3"});
  ASSERT_EQ(runQuox({"merge", path("a.svg"), "--data", data, "--scattered", "-o", path("filled.svg")}, &err), 0) << err;
  const auto texts = storyTexts(bytes(path("filled.svg")));
  EXPECT_NE(std::find(texts.begin(), texts.end(), "b3"), texts.end());

  EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--assign-record", "5:1", "--object", "text", "-o", path("x.svg")},
                    &err),
            1);
  EXPECT_NE(err.find("no record 5"), std::string::npos) << err;
  EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--assign-record", "1:4", "--object", "text", "-o", path("x.svg")},
                    &err),
            1);
  EXPECT_NE(err.find("no field 4"), std::string::npos) << err;
  EXPECT_FALSE(fs::exists(path("x.svg")));
}

TEST_F(QuoxMergePanelModes, RefusesWhatCannotBeAssigned) {
  const std::string templ = untagged("serial_template.svg", "t.svg");
  std::string err;
  // Code 2 goes with options that are malformed, missing or in conflict, code 1 with an unknown
  // object or an output path that is the template itself.
  const struct {
    std::vector<std::string> args;
    int code;
    const char* why;
  } cases[] = {
      {{"--assign-serial", "1", "-o", path("o.svg")}, 2, "--object NAME is required"},
      {{"--assign-serial", "1", "--object", "nobody", "-o", path("o.svg")}, 1, "no object of the template is named nobody"},
      {{"--assign-serial", "1", "--object", "text", "-o", templ}, 1, "is the template"},
      {{"--assign-serial", "x", "--object", "text", "-o", path("o.svg")}, 2, "at least one digit"},
      {{"--assign-record", "0:1", "--data", templ, "--object", "text", "-o", path("o.svg")}, 2, "RECORD:FIELD"},
      {{"--assign-record", "1:1", "--object", "text", "-o", path("o.svg")}, 2, "needs --data"},
      {{"--unassign", "--object", "text", "-o", path("o.svg")}, 2, "--serial or --scattered"},
      {{"--assign-serial", "1", "--unassign", "--serial", "--object", "text", "-o", path("o.svg")}, 2, "choose one"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> args = {"merge", templ};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(c.why);
    EXPECT_EQ(runQuox(args, &err), c.code) << err;
    EXPECT_NE(err.find(c.why), std::string::npos) << err;
  }
  // Checked once for all the cases that name o.svg, so a case that succeeds in writing it cannot
  // join this table.
  EXPECT_FALSE(fs::exists(path("o.svg")));
}

}  // namespace
