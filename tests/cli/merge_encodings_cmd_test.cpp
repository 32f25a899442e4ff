// `quox merge` on data files that spreadsheets save as Shift_JIS (Windows' code page
// 932), and on files whose records are not all in one encoding: every character that
// reads is placed, and what does not is named with its record, field and file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/cli/merge_run_fixture.h"
#include "tests/cli/run_quox.h"

namespace {

using quox::cli_testing::runQuox;
using quox::cli_testing::runShell;

class QuoxMergeEncodings : public quox::cli_testing::MergeRunTest {
 protected:
  // The PDF's text as a reader extracts it.
  std::string pdfText(const std::string& pdf) {
    std::string text;
    EXPECT_EQ(runShell("pdftotext -enc UTF-8 " + pdf + " -", &text), 0) << text;
    return text;
  }
};

// The line of `text` that starts with `start` ("" when none).
std::string lineStarting(const std::string& text, const std::string& start) {
  for (size_t at = 0; at < text.size();) {
    const size_t end = std::min(text.find('\n', at), text.size());
    if (text.compare(at, start.size(), start) == 0) return text.substr(at, end - at);
    at = end + 1;
  }
  return "";
}

TEST_F(QuoxMergeEncodings, ShiftJISDataReadsAsWindowsCodePage932) {
  const std::string templ = example("merge_template.svg");
  const std::string data = fixture("merge/cp932_names.csv");
  // Found by the detection and given by name alike.
  const std::vector<std::vector<std::string>> encodings = {{}, {"--encoding", "shift_jis"}};
  for (const auto& encoding : encodings) {
    SCOPED_TRACE(encoding.empty() ? "auto" : encoding[1]);
    const std::string pdf = (dir_ / "cp.pdf").string();
    std::vector<std::string> args = {"merge", templ, "--data", data, "--columns", "2", "--rows", "1", "-o", pdf};
    args.insert(args.end(), encoding.begin(), encoding.end());
    std::string err;
    // The record whose fields hold codes no character has fails the run...
    EXPECT_EQ(runQuox(args, &err), 1) << err;
    for (const char* named : {"record 2: field 1 of ", "record 2: field 2 of "}) {
      const size_t at = err.find(named);
      ASSERT_NE(at, std::string::npos) << named << "\n" << err;
      EXPECT_EQ(err.compare(at + std::string(named).size(), data.size(), data), 0) << err;
    }
    EXPECT_EQ(err.find("record 1:"), std::string::npos) << err;
    // ...and is placed with all that reads, once it is accepted.
    args.push_back("--skip-bad");
    ASSERT_EQ(runQuox(args, &err), 0) << err;
    const std::string text = pdfText(pdf);
    // NEC row 13, the IBM extensions (by their NEC-selected codes too), and the four characters
    // code page 932 maps apart from the plain table (searching the PDF finds them as typed).
    for (const char* typed : {"①㈱№Ⅱ 髙﨑", "～∥－￢", "髙﨑商事", "4 901234 000018", "4 901234 000025"})
      EXPECT_NE(text.find(typed), std::string::npos) << typed << "\n" << text;
    for (const char* lookAlike : {"〜", "‖", "−", "¬"}) EXPECT_EQ(text.find(lookAlike), std::string::npos) << lookAlike;
    // An unassigned code loses itself only, never the rest of its field.
    const std::string a = lineStarting(text, "A");
    EXPECT_NE(a.find("B 髙﨑商事"), std::string::npos) << text;
    const std::string c = lineStarting(text, "C");
    EXPECT_NE(c.find('D'), std::string::npos) << text;
  }
}

TEST_F(QuoxMergeEncodings, RecordsInAnotherEncodingAreNamedWithTheirField) {
  const std::string templ = example("merge_template.svg");
  const struct {
    const char* what;
    std::string bytes;
    std::vector<std::string> named;  // "record R: field F"
  } cases[] = {
      {"Shift_JIS lines in a UTF-8 file",
       "名前,会社,4901234000018\n"
       "Bob,\x83T\x83\x93\x83v\x83\x8b,4901234000025\n"
       "Carol,株式会社,4901234000032\n"
       "\x8D\xB2\x93\xA1,Co,4901234000049\n"
       "Dave,有限会社,4901234000056\n",
       {"record 2: field 2 of ", "record 4: field 1 of "}},
      {"a UTF-8 line in a Shift_JIS file",
       "\x8D\xB2\x93\xA1,\x83T\x83\x93\x83v\x83\x8b,4901234000018\n"
       "Bob,株式会社,4901234000025\n",
       {"record 2: field 2 of "}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = write("mixed.csv", c.bytes);
    const std::string pdf = (dir_ / "mixed.pdf").string();
    std::string err;
    EXPECT_EQ(runQuox({"merge", templ, "--data", data, "--columns", "2", "--rows", "2", "-o", pdf}, &err), 1) << err;
    EXPECT_NE(err.find("changes its encoding"), std::string::npos) << err;
    for (const std::string& named : c.named) EXPECT_NE(err.find(named + data), std::string::npos) << named << "\n" << err;
    EXPECT_FALSE(std::filesystem::exists(pdf));
  }
}

}  // namespace
