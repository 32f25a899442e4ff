// Replays the inputs that once crashed the Data Matrix and PDF417 fuzz targets through the
// same harnesses (tests/data/matrix2d/<target>-<what>), and checks the crash case's status.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#define LLVMFuzzerTestOneInput fuzzOne_dmEncode
#include "fuzz/dm_encode_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput fuzzOne_pdf417Encode
#include "fuzz/pdf417_encode_fuzz.cpp"
#undef LLVMFuzzerTestOneInput
#define LLVMFuzzerTestOneInput fuzzOne_dmPdf417Data
#include "fuzz/dm_pdf417_data_fuzz.cpp"
#undef LLVMFuzzerTestOneInput

namespace quox {
namespace {

std::vector<uint8_t> readFixture(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

TEST(Matrix2DFuzzFixtures, EveryKeptInputRunsCleanly) {
  const std::filesystem::path dir = std::filesystem::path(QUOX_TEST_DATA) / "matrix2d";
  int replayed = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    std::vector<uint8_t> bytes = readFixture(entry.path());
    if (name.rfind("dm_encode-", 0) == 0) {
      fuzzOne_dmEncode(bytes.data(), bytes.size());
    } else if (name.rfind("pdf417_encode-", 0) == 0) {
      fuzzOne_pdf417Encode(bytes.data(), bytes.size());
    } else if (name.rfind("dm_pdf417_data-", 0) == 0) {
      fuzzOne_dmPdf417Data(bytes.data(), bytes.size());
    } else {
      continue;
    }
    ++replayed;
  }
  EXPECT_GT(replayed, 0);
}

TEST(DataMatrixEncoding, TextPastTheLargestRectangleIsRefusedWithoutTakingBackCodewords) {
  // Fixed Text, GS1, rectangle: Upper Shift values overflow the 49 codewords mid-triple.
  std::vector<uint8_t> data = {'~'};
  data.insert(data.end(), 35, 0xB3);
  data.push_back(0);
  DMEncodeOptions o;
  o.encodingScheme = int16_t(DMScheme::Text);
  o.symbolShape = 1;
  o.GS1DataMatrix_f = true;
  DMEncodeResult r;
  EXPECT_EQ(checkDataMatrixSymbolSize_and_Data(data.data(), data.size(), o, r), kEncodeErr_2D);
}

}  // namespace
}  // namespace quox
