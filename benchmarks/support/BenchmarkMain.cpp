#include "support/main/PrivateHome.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The benchmarks print their own lines; the total time of each means nothing.
class SilentReporter : public benchmark::BenchmarkReporter {
public:
    bool ReportContext(const Context&) override { return true; }
    void ReportRuns(const std::vector<Run>&) override {}
};

} // namespace

int main(int argc, char** argv)
{
    const PrivateHome home;
    benchmark::Initialize(&argc, argv);
    const QApplication application(argc, argv);
    SilentReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
}
