#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>

// Every comparison prints one line, NAME OURS PEER RATIO, from the medians of several rounds. The
// two sides take turns, so that a busy machine slows both alike. A scale check, which holds our
// code against itself at another size, ends its line with "scale", and one against the floor of the
// work on this machine ends it with "floor"; ./bench shows each kind apart.
namespace Bench {

// For work that takes too little time to measure once: `for (auto _ : state) Work();`.
using Loop = std::function<void(benchmark::State&)>;
void Compare(std::string_view name, const Loop& ours, const Loop& peer);

// For work that measures itself. Each call returns one cost, in `unit`.
using Measurement = std::function<double()>;
void CompareCosts(std::string_view name, std::string_view unit, int rounds, const Measurement& ours,
                  const Measurement& peer);

// The same for a scale check: our cost, against ours at the other size.
void CheckScale(std::string_view name, std::string_view unit, int rounds, const Measurement& ours,
                const Measurement& other);

// Our cost against the least that the work could cost on this machine, which is measured apart.
void CheckFloor(std::string_view name, std::string_view unit, double ours, double floor);

// The time that the work takes, by the clock.
double Milliseconds(const std::function<void()>& work);

}  // namespace Bench
