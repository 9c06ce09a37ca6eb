#include "ui/widgets/Picture.h"

#include "art/Resources.h"
#include "foundation/VorskDebug.h"
#include "ui/widgets/PngLoader.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>

#include <optional>
#include <utility>

// A picture is decoded when it is first drawn: most of them are states of a control, such as hover or disabled, that a
// run may never show, and the variant for fine screens is four times the work to read.
class Picture::LazyPixmap {
public:
    LazyPixmap(QString file, qreal devicePixelRatio) : mFile(std::move(file)), mDevicePixelRatio(devicePixelRatio) {}

    const QPixmap& Get()
    {
        if (!mFile.isEmpty()) {
            mPixmap = LoadPng(mFile);
            mPixmap.setDevicePixelRatio(mDevicePixelRatio);
            mFile.clear();
        }
        return mPixmap;
    }

private:
    QString mFile; // Empty once read.
    qreal mDevicePixelRatio;
    QPixmap mPixmap;
};

namespace {

// Pixmaps must go before the application does.
QHash<QString, Picture>& Cache()
{
    static QHash<QString, Picture> cache;
    if (cache.isEmpty())
        qAddPostRoutine([] { cache.clear(); });
    return cache;
}

} // namespace

Picture::Picture(const QString& path) : Picture(Optional(path))
{
    VORSK_CHECK(!IsNull(), "File does not exist: %s", qUtf8Printable(ResourcePath(path)));
}

Picture Picture::Optional(const QString& path)
{
    auto& pictures = Cache();
    if (const auto found = pictures.constFind(path); found != pictures.cend())
        return *found;

    Picture picture;
    if (const QString file = ResourcePath(path); file.endsWith(".png")) {
        if (const std::optional<QSize> size = ReadPngSize(file)) {
            picture.mSize = *size;
            picture.mNormal = std::make_shared<LazyPixmap>(file, 1);
            picture.mDouble = std::make_shared<LazyPixmap>(file.chopped(4) + "@2x.png", 2);
        }
    }
    return *pictures.insert(path, picture);
}

QString Picture::ResourcePath(const QString& path)
{
    RegisterResources();
    return ":/Resources/Art/" + path;
}

void Picture::Draw(QPainter& painter, int x, int y) const
{
    DrawScaled(painter, QRect({x, y}, Size()));
}

void Picture::DrawCentered(QPainter& painter, const QRect& area) const
{
    Draw(painter, area.x() + (area.width() - Width()) / 2, area.y() + (area.height() - Height()) / 2);
}

void Picture::DrawScaled(QPainter& painter, const QRect& area) const
{
    DrawArt(painter, PixmapFor(painter), area);
}

void Picture::DrawTiled(QPainter& painter, const QRect& area) const
{
    if (!IsNull() && !area.isEmpty())
        painter.drawTiledPixmap(area, PixmapFor(painter));
}

const QPixmap& Picture::Pixmap(qreal devicePixelRatio) const
{
    static const QPixmap none;
    if (IsNull())
        return none;
    return devicePixelRatio > 1 ? mDouble->Get() : mNormal->Get();
}

const QPixmap& Picture::PixmapFor(const QPainter& painter) const
{
    return Pixmap(painter.device()->devicePixelRatio());
}

void DrawArt(QPainter& painter, const QPixmap& pixmap, const QRect& area)
{
    if (pixmap.isNull() || area.isEmpty())
        return;
    const bool wasSmooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform,
                          painter.device()->devicePixelRatio() != pixmap.devicePixelRatio());
    painter.drawPixmap(area, pixmap);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, wasSmooth);
}
