#include "core/files/archive/PortableFormat.h"

#include <cmath>

void PortableFormat::CheckFinite(double value, unsigned flags)
{
    if ((flags & kFiniteOnly) != 0 && !std::isfinite(value)) {
        throw portable_archive_exception(std::string("serialization of illegal floating point value: ") +
                                         (std::signbit(value) ? "-" : "") + (std::isnan(value) ? "nan" : "inf"));
    }
}
