#include "generator/Family.h"

namespace Art {
namespace {

// A clean signal with one stray pulse, caught. The grid of 16 keeps every line on whole pixels at every size.
void Describe(Family& art)
{
    const Shape icon = Scaled({16, 16}, {Box(Raised, Clear, 3.5), Rect(Graph, 0.25, 0.25, 15.5, 15.5, 3.25),
                                         Line(OnDarkStrong, "M2 10 H3 V5 H7 V10 H8 M12 10 H13"),
                                         Line(Signal, "M9 10 V3 H11 V10"), Rect(AccentHover, 3, 12, 5, 1, 0.5)});
    for (const int size : {16, 32, 64, 128, 256, 512})
        art.Add(QString("Icons/%1.png").arg(size), {size, size}, {icon});
}

const Family family("application_icon", Describe);

} // namespace
} // namespace Art
