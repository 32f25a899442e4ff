// The data file reader over generated files of 1,000 to 100,000 records: every
// record read with the fields a template would use; the cost grows with records.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "merge/engine/data_file.h"

namespace {

// A TAB-separated UTF-8 file of `records` records of 12 fields, quotes and Japanese text included.
std::string makeDataFile(int64_t records) {
  const std::string path = (std::filesystem::temp_directory_path() /
                            ("quox_merge_bench_" + std::to_string(records) + ".txt")).string();
  std::FILE* f = std::fopen(path.c_str(), "wb");
  for (int64_t r = 1; r <= records; ++r) {
    std::fprintf(f, "%lld\t山田 太郎\t\"株式会社\"\t東京都千代田区1-2-3\t4901234567894\t%lld円\t"
                    "photo%lld.jpg\t\t備考あり\tA\tB\tC\r\n",
                 static_cast<long long>(r), static_cast<long long>(r * 10), static_cast<long long>(r % 100));
  }
  std::fclose(f);
  return path;
}

void BM_ReadAllRecords(benchmark::State& state) {
  const int64_t records = state.range(0);
  const std::string path = makeDataFile(records);
  quox::FieldsPointer fields;
  fields.setup(9);
  for (int n : {1, 2, 3, 5, 7, 9}) fields.markUsed(n);
  for (auto _ : state) {
    quox::DataFileReader file;
    file.open(path);
    int64_t count = 0;
    for (bool end = false; !end; ++count) quox::readRecordFields(file, '\t', 1, fields, end);
    benchmark::DoNotOptimize(count);
  }
  state.SetComplexityN(records);
  state.SetItemsProcessed(state.iterations() * records);
  std::filesystem::remove(path);
}
BENCHMARK(BM_ReadAllRecords)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_EncodingAndSeparatorDetection(benchmark::State& state) {
  const int64_t records = state.range(0);
  const std::string path = makeDataFile(records);
  for (auto _ : state) {
    int32_t encoding = 0;
    bool bom = false;
    int16_t kind = 0;
    quox::getFileEncoding(path, false, 256, nullptr, encoding, bom);
    quox::checkDBFileSeparator(path, 0, bom, kind);
    benchmark::DoNotOptimize(encoding + kind);
  }
  state.SetComplexityN(records);
  std::filesystem::remove(path);
}
BENCHMARK(BM_EncodingAndSeparatorDetection)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

void BM_RecordCount(benchmark::State& state) {
  const int64_t records = state.range(0);
  QuoxGlobals g;
  quox::setDataFilePath(g, makeDataFile(records));
  for (auto _ : state) {
    int64_t last = 0;
    g.stopRecNum_f = 0;
    quox::readRecordCount_1toEnd(g, true, &last);
    benchmark::DoNotOptimize(last);
  }
  state.SetComplexityN(records);
  std::filesystem::remove(g.dataFilePath);
}
BENCHMARK(BM_RecordCount)->RangeMultiplier(10)->Range(1000, 100000)->Complexity(benchmark::oN);

}  // namespace
