// The config value reader on 10,000 rows of six columns (integer, text, integer, float, an
// integer array, a list of integer arrays): into framework records through their field
// registry, and into hot-fix records through ConfigUtils.ToObject<T> called from hot-fix code,
// against a plain C++ split-and-parse of the same texts into the same struct. The runtime runs
// one execution engine per process, so a run without --clr-execution=... starts itself again
// for the JIT and then measures the interpreter.

#include <benchmark/benchmark.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/class.h>
#include <mono/metadata/object.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_clr_modes.h"
#include "bench/bench_hot_fix_host.h"
#include "config/config_utils.h"
#include "engine/clr/clr_string.h"
#include "engine/log/engine_log.h"

namespace quarle {

// One row of the table, with the members in the order of the six columns of Rows(). PlainRead and
// the framework reader both fill this type, so their times compare like with like.
struct BenchRow {
  std::int32_t id = 0;
  std::string name;
  std::int32_t level = 0;
  float weight = 0;
  std::vector<std::int32_t> costs;
  ConfigUtils::ListArray groups;
};

// Ties each field name to its member for ToObject<BenchRow>. The row texts carry no column names,
// so the list keeps the column order of Rows(), which PlainRead also relies on through its
// indexes.
template <>
const ConfigFields<BenchRow>& ConfigFieldsOf<BenchRow>() {
  static const ConfigFields<BenchRow> fields("BenchRow", {{"id", &BenchRow::id},
                                                          {"name", &BenchRow::name},
                                                          {"level", &BenchRow::level},
                                                          {"weight", &BenchRow::weight},
                                                          {"costs", &BenchRow::costs},
                                                          {"groups", &BenchRow::groups}});
  return fields;
}

}  // namespace quarle

namespace {

using quarle::BenchRow;
using quarle::engine::ClrExecution;
using quarle::engine::ClrValue;

constexpr int kRows = 10000;

// Built on the first call and kept, so the three benchmarks read the same texts. Row 123 is "123",
// "Item123", "23", "4.25", "123;124;125", "1_2;3_4_5": 123 % 100 is 23 and 123 % 7 is 4.
const std::vector<std::vector<std::string>>& Rows() {
  static const auto rows = [] {
    std::vector<std::vector<std::string>> out;
    for (int i = 0; i < kRows; ++i) {
      out.push_back({std::to_string(i), "Item" + std::to_string(i), std::to_string(i % 100),
                     std::to_string(i % 7) + ".25",
                     std::to_string(i) + ";" + std::to_string(i + 1) + ";" + std::to_string(i + 2),
                     "1_2;3_4_5"});
    }
    return out;
  }();
  return rows;
}

// from_chars ignores the locale and allocates nothing. Its result code is dropped: text that is no
// number, or is out of range, leaves the zero from T{}, and "12x" gives 12.
template <typename T>
T Number(std::string_view text) {
  T value{};
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// Gives one element more than there are separators, so "3_4_5" becomes 3, 4, 5. Empty text gives
// an empty list, but an empty piece between two separators counts as 0.
std::vector<std::int32_t> Integers(std::string_view text, char separator) {
  std::vector<std::int32_t> out;
  if (text.empty()) return out;
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find(separator, start);
    // For the last piece end is npos; the length is then far too long and substr cuts it at the
    // end of the text.
    out.push_back(Number<std::int32_t>(text.substr(start, end - start)));
    if (end == std::string_view::npos) return out;
    start = end + 1;
  }
}

// The same fields, read with the standard library and nothing else (no culture, no errors).
BenchRow PlainRead(const std::vector<std::string>& row) {
  BenchRow out;
  out.id = Number<std::int32_t>(row[0]);
  out.name = row[1];
  out.level = Number<std::int32_t>(row[2]);
  out.weight = Number<float>(row[3]);
  out.costs = Integers(row[4], ';');
  const std::string_view groups = row[5];
  // Outer split on ';', inner on '_': "1_2;3_4_5" breaks at index 3, then continues from 4, giving
  // {1,2} and {3,4,5}. Empty text would give one empty group.
  for (std::size_t start = 0;;) {
    const std::size_t end = groups.find(';', start);
    out.groups.push_back(Integers(groups.substr(start, end - start), '_'));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return out;
}

void PlainSplitAndParse(benchmark::State& state) {
  for (auto _ : state) {
    int sum = 0;
    // Summing level gives each parsed row a visible use. The total is 100 * 4950 = 495000, well
    // inside an int.
    for (const auto& row : Rows()) sum += PlainRead(row).level;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

void FrameworkRecords(benchmark::State& state) {
  for (auto _ : state) {
    int sum = 0;
    // The same loop and sum as PlainSplitAndParse, so the difference in time comes from the reader
    // alone.
    for (const auto& row : Rows()) sum += quarle::ConfigUtils::ToObject<BenchRow>(row).level;
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// The rows as a string[][] in the hot-fix domain, made once.
quarle::engine::ClrObject ManagedRows() {
  MonoDomain* domain = mono_domain_get();
  // Rank 1 over string is string[]; used as the element class below, it makes the outer array a
  // string[][].
  MonoClass* stringArray = mono_array_class_get(mono_get_string_class(), 1);
  MonoArray* rows = mono_array_new(domain, stringArray, kRows);
  for (int i = 0; i < kRows; ++i) {
    const auto& row = Rows()[i];
    MonoArray* texts = mono_array_new(domain, mono_get_string_class(), row.size());
    // The macro stores through the collector's write barrier, which a plain assignment into the
    // array would bypass.
    for (std::size_t j = 0; j < row.size(); ++j)
      mono_array_setref(texts, j, quarle::engine::ClrStringFromUtf8(row[j]));
    mono_array_setref(rows, i, texts);
  }
  return quarle::engine::ClrObject(reinterpret_cast<MonoObject*>(rows));
}

void InterpretedRecords(benchmark::State& state) {
  // Converted ahead of the timed loop, so making the managed strings is not measured.
  const ClrValue rows = ManagedRows();
  const quarle::engine::ClrMethod readAll = quarle::bench::TheHotFixHost()
                                                .ilr->appdomain()
                                                ->FindType("HotFix_Quarle.ConfigCases")
                                                .FindMethod("ReadAll", 1);
  // One call hands over the whole table, so entering managed code is paid once per 10,000 rows.
  for (auto _ : state) benchmark::DoNotOptimize(readAll.Invoke({rows}));
  state.SetItemsProcessed(state.iterations() * kRows);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<char*> rest;
  // Comes before any runtime set-up, because the JIT child must run to its end first and this
  // process can then take only one engine.
  const std::optional<ClrExecution> execution = quarle::bench::SelectExecution(argc, argv, rest);
  if (!execution) return 1;

  quarle::engine::EngineLog::SetConsole(false);
  quarle::ConfigUtils::RegisterInternalCalls();
  // The process id keeps the folders of parent and JIT child apart.
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("quarle-bench-config-" + std::to_string(getpid()));
  if (!quarle::bench::LoadHotFixFixture(*execution, work)) return 1;

  // The suffix tells apart the results of the two processes, which report the same benchmarks.
  const std::string mode = quarle::engine::ClrExecutionName(*execution);
  benchmark::RegisterBenchmark(("PlainSplitAndParse/" + mode).c_str(), PlainSplitAndParse)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("FrameworkRecords/" + mode).c_str(), FrameworkRecords)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark(("InterpretedRecords/" + mode).c_str(), InterpretedRecords)
      ->Unit(benchmark::kMillisecond);
  int count = static_cast<int>(rest.size());
  benchmark::Initialize(&count, rest.data());
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();

  // The player goes first because its data folder lies under work.
  quarle::bench::TheHotFixHost().player.reset();
  std::error_code ignored;
  // The error_code overload does not throw, so a failed clean-up leaves the exit code at 0.
  std::filesystem::remove_all(work, ignored);
  return 0;
}
