#include "support/Goals.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <limits>
#include <sstream>
#include <stdexcept>
#include <string>

namespace {

std::string WithUnit(double value, std::string_view unit)
{
    std::ostringstream text;
    text << std::setprecision(4) << value << ' ' << unit;
    return text.str();
}

// The goals go to standard error, because the program's own log owns standard output.
void PrintLine(std::string_view name, const std::string& figure, const std::string& goal, bool met)
{
    std::cerr << std::left << std::setw(72) << name << ' ' << std::setw(16) << figure << ' ' << std::setw(22) << goal
              << (met ? " ok" : " SHORT") << std::endl;
}

double StatusMegabytes(std::string_view key)
{
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);) {
        if (line.starts_with(key))
            return std::stod(line.substr(key.size())) / 1024;
    }
    throw std::runtime_error("the system does not report resident memory");
}

} // namespace

double BestSeconds(const std::function<void()>& work, int runs)
{
    using Clock = std::chrono::steady_clock;
    double best = std::numeric_limits<double>::infinity();
    for (int run = 0; run < runs; ++run) {
        const auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double>(Clock::now() - start).count());
    }
    return best;
}

void ReportAtLeast(std::string_view name, double figure, double goal, std::string_view unit)
{
    PrintLine(name, WithUnit(figure, unit), "goal >= " + WithUnit(goal, unit), figure >= goal);
}

void ReportAtMost(std::string_view name, double figure, double goal, std::string_view unit)
{
    PrintLine(name, WithUnit(figure, unit), "goal <= " + WithUnit(goal, unit), figure <= goal);
}

void ReportFigure(std::string_view name, double figure, std::string_view unit)
{
    PrintLine(name, WithUnit(figure, unit), "no goal", true);
}

double ResidentMegabytes()
{
    return StatusMegabytes("VmRSS:");
}

double PeakResidentMegabytes()
{
    return StatusMegabytes("VmHWM:");
}

void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}
