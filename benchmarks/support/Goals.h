#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <string_view>

// A benchmark measures its work and a plain reference in the same run, and reports each figure beside its goal:
//
//     VORSK_BENCHMARK(Encoding)
//     {
//         const double ratio = BestSeconds(copyBytes) / BestSeconds(encodeBytes);
//         ReportAtLeast("sparse signal against memcpy", ratio, 0.1, "x");
//     }
//
// Run one alone with --benchmark_filter=Encoding.
#define VORSK_BENCHMARK(name)                                                                                          \
    static void Measure##name();                                                                                       \
    static void name(benchmark::State& state)                                                                          \
    {                                                                                                                  \
        while (state.KeepRunning())                                                                                    \
            Measure##name();                                                                                           \
    }                                                                                                                  \
    BENCHMARK(name)->Iterations(1);                                                                                    \
    static void Measure##name()

// The shortest wall time of several runs, which is the one least disturbed by the rest of the machine.
double BestSeconds(const std::function<void()>& work, int runs = 3);

// Each prints one line: the name, the figure, the goal, and "ok" or "SHORT".
void ReportAtLeast(std::string_view name, double figure, double goal, std::string_view unit);
void ReportAtMost(std::string_view name, double figure, double goal, std::string_view unit);

// For a figure that has no goal.
void ReportFigure(std::string_view name, double figure, std::string_view unit);

// The memory that this process has resident now, and the most it had since the last reset, in MB.
double ResidentMegabytes();
double PeakResidentMegabytes();
void ResetPeakResident();
