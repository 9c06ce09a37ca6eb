#pragma once

#include <QPixmap>
#include <QString>

#include <memory>

class QPainter;

// A picture of the built-in art, sharp at every scale factor. All its sizes are device-independent pixels.
//
// Each file is read once, when it is first drawn, and shared, so a Picture is cheap to make and to copy. GUI thread
// only. Here and throughout the kit, a path is relative to the art folder: "menu_action/check.png".
class Picture {
public:
    // The empty picture: it has no size and draws nothing.
    Picture() = default;

    // A missing file is a broken build, and fatal.
    explicit Picture(const QString& path);

    // The empty picture where there is no such file.
    static Picture Optional(const QString& path);

    // The path by which Qt itself finds the file, for a QIcon or a style sheet.
    static QString ResourcePath(const QString& path);

    bool IsNull() const { return !mNormal; }
    QSize Size() const { return mSize; }
    int Width() const { return mSize.width(); }
    int Height() const { return mSize.height(); }

    void Draw(QPainter& painter, int x, int y) const;
    void Draw(QPainter& painter, QPoint topLeft) const { Draw(painter, topLeft.x(), topLeft.y()); }
    void DrawCentered(QPainter& painter, const QRect& area) const;
    void DrawScaled(QPainter& painter, const QRect& area) const;
    void DrawTiled(QPainter& painter, const QRect& area) const;

    // The variant that suits a device pixel ratio, for Qt calls that need a QPixmap. Its own width() and height() count
    // device pixels.
    const QPixmap& Pixmap(qreal devicePixelRatio) const;

private:
    const QPixmap& PixmapFor(const QPainter& painter) const;

    class LazyPixmap;

    QSize mSize;
    std::shared_ptr<LazyPixmap> mNormal;
    std::shared_ptr<LazyPixmap> mDouble;
};

// Draws a pixmap that was made from pictures. At a scale factor such as 1.5, which no variant fits, it is resampled
// smoothly, because dropping pixels would break thin lines.
void DrawArt(QPainter& painter, const QPixmap& pixmap, const QRect& area);
