#include "ui/widgets/Picture.h"

#include "art/Resources.h"
#include "foundation/VorskDebug.h"
#include "ui/widgets/PngLoader.h"

#include <QCoreApplication>
#include <QHash>
#include <QPainter>

// The variant for fine screens. It is four times the work to read, and many desktops never draw it.
class Picture::DoublePixmap {
public:
    explicit DoublePixmap(const QString& normalFile) : mFile(normalFile.chopped(4) + "@2x.png") {}

    const QPixmap& Get()
    {
        if (mPixmap.isNull()) {
            mPixmap = LoadPng(mFile);
            mPixmap.setDevicePixelRatio(2);
        }
        return mPixmap;
    }

private:
    QString mFile;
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
        picture.mNormal = LoadPng(file);
        if (!picture.IsNull())
            picture.mDouble = std::make_shared<DoublePixmap>(file);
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
    return devicePixelRatio > 1 && !IsNull() ? mDouble->Get() : mNormal;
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
