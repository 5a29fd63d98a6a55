/*
 * Runs two measurements in turn, takes the median of each side and prints both with their ratio.
 * Compare wraps short loops in the benchmark library to get a cost from each, while CompareCosts
 * and CheckScale take functions that return their own. All three end in PrintComparison;
 * CheckFloor prints two finished numbers directly.
 */
#include "comparison.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace Bench {
namespace {

constexpr int LoopRounds = 9;
constexpr double SecondsPerRound = 0.1;

class SilentReporter final : public benchmark::BenchmarkReporter {
 public:
  // Returning false here would stop the library from running the benchmarks at all.
  bool ReportContext(const Context&) override { return true; }
  void ReportRuns(const std::vector<Run>& runs) override {
    // The adjusted time is already divided by the iterations, in the benchmark's unit, which is
    // nanoseconds unless set otherwise.
    Nanoseconds = runs.back().GetAdjustedRealTime();
  }

  double Nanoseconds = 0;
};

double NanosecondsPerIteration(const Loop& loop) {
  // Registrations are global and the filter "." matches every name, so without this the loops of
  // earlier rounds would run again.
  benchmark::ClearRegisteredBenchmarks();
  benchmark::RegisterBenchmark("loop", loop)->MinTime(SecondsPerRound)->UseRealTime();
  SilentReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter, ".");
  return reporter.Nanoseconds;
}

double Median(std::vector<double> values) {
  std::ranges::sort(values);
  // Needs at least one value. An even count gives the upper of the middle two: 1, 2, 3, 4 yields
  // 3.
  return values[values.size() / 2];
}

void PrintComparison(std::string_view name, std::string_view unit, int rounds,
                     const Measurement& ours, const Measurement& peer, std::string_view kind) {
  std::vector<double> ourCosts;
  std::vector<double> peerCosts;
  for (int round = 0; round < rounds; ++round) {
    ourCosts.push_back(ours());
    peerCosts.push_back(peer());
  }
  const double ourCost = Median(ourCosts);
  const double peerCost = Median(peerCosts);
  const std::string suffix(unit);
  // Costs of 50 and 100 ns print as 50.00ns 100.00ns 0.500, so a ratio below 1 means that ours is
  // cheaper.
  std::printf("%s %.2f%s %.2f%s %.3f%s\n", std::string(name).c_str(), ourCost, suffix.c_str(),
              peerCost, suffix.c_str(), ourCost / peerCost, std::string(kind).c_str());
  std::fflush(stdout);
}

}  // namespace

void Compare(std::string_view name, const Loop& ours, const Loop& peer) {
  CompareCosts(
      name, "ns", LoopRounds, [&] { return NanosecondsPerIteration(ours); },
      [&] { return NanosecondsPerIteration(peer); });
}

void CompareCosts(std::string_view name, std::string_view unit, int rounds, const Measurement& ours,
                  const Measurement& peer) {
  PrintComparison(name, unit, rounds, ours, peer, "");
}

void CheckScale(std::string_view name, std::string_view unit, int rounds, const Measurement& ours,
                const Measurement& other) {
  PrintComparison(name, unit, rounds, ours, other, " scale");
}

void CheckFloor(std::string_view name, std::string_view unit, double ours, double floor) {
  std::printf("%s %.2f%s %.2f%s %.3f floor\n", std::string(name).c_str(), ours,
              std::string(unit).c_str(), floor, std::string(unit).c_str(), ours / floor);
  std::fflush(stdout);
}

double Milliseconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
      .count();
}

}  // namespace Bench
