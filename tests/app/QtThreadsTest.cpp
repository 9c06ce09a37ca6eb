#include "app/QtThreads.h"

#include "SystemThreadRefusal.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QThreadPool>
#include <gtest/gtest.h>

namespace {

// Each of these hands its work to Qt's pool in slices and waits for them, and would wait for good on a pool that has to
// make a thread while the system refuses one.
TEST(QtThreadsTest, QtsThreadedWorkGoesOnWhileTheSystemRefusesThreads)
{
    StartQtThreads();

    const SystemThreadRefusal refusal;
    QImage image(1024, 1024, QImage::Format_ARGB32);
    image.fill(QColor(200, 100, 50, 128));

    const QImage premultiplied = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    EXPECT_EQ(qAlpha(premultiplied.pixel(1000, 1000)), 128);
    const QPixmap pixmap = QPixmap::fromImage(image);
    EXPECT_EQ(pixmap.size(), image.size());
    const QImage scaled = image.scaled(700, 900, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_EQ(scaled.pixelColor(350, 450).alpha(), 128);

    QImage canvas(1600, 1200, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    painter.drawImage(0, 0, image);
    painter.end();
    EXPECT_EQ(canvas.pixel(500, 500), premultiplied.pixel(500, 500));
    EXPECT_EQ(canvas.pixel(1500, 1100), 0U);

    // Threads that Qt lets go after a pause would be made again on next use.
    EXPECT_LT(QThreadPool::globalInstance()->expiryTimeout(), 0);
}

} // namespace
