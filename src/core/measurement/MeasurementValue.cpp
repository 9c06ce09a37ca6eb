#include "core/measurement/MeasurementValue.h"

#include "foundation/NumberFormatting.h"

std::string MeasurementValue::GetText(bool valueOnly) const
{
    const std::string value = mResult ? GetFormattedNumber(*mResult, mUnit, true, 3) : mIsPending ? "..." : "###";
    return valueOnly ? value : mName + ": " + value;
}
