#pragma once

#include <optional>
#include <string>
#include <utility>

// One measured quantity: seconds, hertz, percent or a count. It has no result where the samples give none.
class MeasurementValue {
public:
    MeasurementValue(std::string unit, std::string name) : mUnit(std::move(unit)), mName(std::move(name)) {}

    void SetResult(double result) { mResult = result; }
    std::optional<double> GetResult() const { return mResult; }
    // The result is still being worked out.
    void SetPending() { mIsPending = true; }
    bool IsPending() const { return mIsPending; }

    // "4 ms", or with the name "Width: 4 ms". A missing result reads "###", a pending one "...".
    std::string GetText(bool valueOnly) const;

private:
    std::optional<double> mResult;
    bool mIsPending = false;
    std::string mUnit;
    std::string mName;
};
