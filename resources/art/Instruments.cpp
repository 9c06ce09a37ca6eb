#include "generator/Family.h"

// The two models, seen from the front and a little above: a metal case between rubber end caps, with the probe header
// in its face.
namespace Art {
namespace {

constexpr QColor kRubber{38, 41, 46};
constexpr QColor kRubberTop{70, 75, 83};
constexpr QColor kContact{232, 190, 96};

struct Finish {
    QColor lid, edge, face, print;
};

constexpr Finish kAluminium{{205, 211, 218}, {238, 241, 244}, {164, 172, 182}, {52, 60, 72}};
constexpr Finish kAnodised{{66, 98, 140}, {122, 154, 196}, {42, 66, 100}, {232, 240, 250}};

// The outlines of one model's lid and of the top of its left end cap, on a canvas as wide as the case.
struct Case {
    int width, depth, height;
    const char* lid;
    const char* capTop;
};

constexpr Case kSmallCase{76, 22, 17, "M13 1 H63 L71 23 H5 Z",
                          "M0 23 L9.4 1.6 Q10 0 11.6 0 H14.6 Q16.2 0 15.8 1.6 L8 24 Z"};
constexpr Case kLargeCase{100, 24, 23, "M14 1 H86 L95 25 H5 Z",
                          "M0 25 L10.4 1.6 Q11 0 12.6 0 H15.6 Q17.2 0 16.8 1.6 L8 26 Z"};

Shapes Body(const Case& size, const Finish& finish)
{
    const Shapes cap = {Solid(kRubberTop, size.capTop), Rect(kRubber, 0, size.depth, 8, size.height + 2, 2.5),
                        Rect(Mix(kRubberTop, OnDarkStrong, 0.15), 1.5, size.depth, 5.5, 1, 0.5)};
    return {Rect(WithAlpha(Seam, 28), 3, size.depth + size.height, size.width - 6, 3, 1.5),
            Solid(finish.lid, size.lid),
            Rect(finish.face, 6, size.depth + 1, size.width - 12, size.height),
            Rect(finish.edge, 6, size.depth, size.width - 12, 1),
            Rect(Mix(finish.face, Seam, 0.3), 6, size.depth + size.height, size.width - 12, 1),
            Within(0, 0, size.width, 0, cap),
            Mirrored(cap)};
}

// Rows of eight contacts in a black socket.
Shape Header(int x, int y, int rows, int pitch, int contact)
{
    const int rim = pitch - contact;
    const QSize size(8 * pitch + rim, rows * pitch + rim);
    Shapes shapes = {Box(Seam, Clear, 1)};
    for (int pin = 0; pin < 8 * rows; ++pin)
        shapes.push_back(Rect(kContact, rim + pin % 8 * pitch, rim + pin / 8 * pitch, contact, contact));
    return Within(x, y, size.width(), size.height(), shapes);
}

Shape Picture(const Case& size, const Finish& finish, const Shapes& details)
{
    Shapes shapes = Body(size, finish);
    shapes.insert(shapes.end(), details.begin(), details.end());
    // Both stand on the same line, with room for the name below.
    return Within((110 - size.width) / 2, 62 - size.depth - size.height, size.width, 0, shapes);
}

void DescribePictures(Family& art)
{
    const QString folder = "start-popover/product-selector/devices/";
    art.Add(
        folder + "vorsk.png", {110, 80},
        {Picture(kSmallCase, kAluminium,
                 {Line(kAluminium.print, "M19 15 H25 L26.2 7 H33 L32.7 15 H38 V7 H42 L42.3 15 H49.5 L48.4 7 H54", 1.2),
                  Header(13, 28, 1, 5, 2), TextAt(kAluminium.print, "8", 10, 59, 36)})});
    art.Add(
        folder + "vorsk16.png", {110, 80},
        {Picture(kLargeCase, kAnodised,
                 {Line(kAnodised.print, "M25 10 H32 L32.8 5 H41 L40.6 10 H49 V5 H55 L55.3 10 H66.5 L65.7 5 H73", 1.2),
                  Line(kAnodised.edge, "M23 14 H36 L35.4 19 H45 L45.2 14 H60 L60.5 19 H69 L68.2 14 H75", 1.2),
                  Disc(WithAlpha(Signal, 70), 16, 36.5, 4), Disc(Signal, 16, 36.5, 2.2), Header(24, 29, 2, 6, 3),
                  TextAt(kAnodised.print, "16", 10, 78, 40)})});
}

// The faces alone, which stay sharp at this size.
void DescribeIcons(Family& art)
{
    const QString folder = "start-popover/device-icons/";
    const QSize size(44, 30);
    const auto face = [](const Finish& finish, int left, int top, int width, int height) {
        return Within(left, top, width, height,
                      {Rect(finish.face, 2, 1, width - 4, height - 2), Rect(finish.lid, 2, 1, width - 4, 2),
                       Rect(kRubber, 0, 0, 4, height, 1.5), Rect(kRubber, width - 4, 0, 4, height, 1.5)});
    };
    art.Add(folder + "vorsk.png", size, {face(kAluminium, 3, 7, 38, 15), Header(9, 12, 1, 3, 1)});
    art.Add(folder + "vorsk16.png", size,
            {face(kAnodised, 0, 6, 44, 18), Disc(Signal, 8, 16, 1.6), Header(12, 12, 2, 3, 1)});

    const Shapes stamp = {Box(Warning, Clear, 2), Text(OnLightStrong, "DEMO", 8)};
    art.Add(folder + "demo.png", size, {Within(16, 20, 28, 10, stamp)});
    art.Add("start-popover/product-selector/demo-stamp.png", {32, 12}, stamp);
}

void Describe(Family& art)
{
    DescribePictures(art);
    DescribeIcons(art);
}

const Family family("instruments", Describe);

} // namespace
} // namespace Art
