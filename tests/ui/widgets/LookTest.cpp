#include "ui/widgets/Look.h"

#include "art/Palette.h"
#include "support/widgets/WidgetTest.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/PngLoader.h"
#include "ui/widgets/StretchablePixmap.h"
#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskStylableLabel.h"
#include "ui/widgets/VorskStylableTextbox.h"

#include <QDirIterator>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QRawFont>
#include <QTemporaryFile>
#include <QTextDocument>

namespace {

using LookTest = WidgetTest;

QImage Draw(QSize size, int scale, const std::function<void(QPainter&)>& paint)
{
    QImage image(size * scale, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paint(painter);
    return image;
}

// Qt drops a whole sheet for one mistake in it, so this also shows that every fragment parses.
TEST_F(LookTest, StyleSheetPaintsTheMainWindowAndQtControls)
{
    QWidget window;
    window.setObjectName("VorskWindow");
    QLineEdit field(&window);
    window.resize(300, 200);
    EXPECT_EQ(Snapshot(window).pixelColor(299, 199), Palette::Panel);
    EXPECT_EQ(Snapshot(field).pixelColor(20, 0), Palette::Border);
    EXPECT_EQ(ApplicationIcon().availableSizes().size(), 6);
}

TEST_F(LookTest, EveryFamilyInUseIsBuiltIn)
{
    for (const char* family : {"Roboto Regular", "Lucida Grande", "Proxima Nova", "Tahoma", "Verdana"})
        EXPECT_EQ(QFontInfo(MakeFont(family, 12)).family(), "Roboto") << family;
    EXPECT_EQ(QRawFont::fromFont(MakeFont("Roboto Medium", 12)).styleName(), "Medium");
    EXPECT_EQ(MakeFont("Verdana", 13).pointSize(), 9);
}

TEST_F(LookTest, PicturesAreSharedAndDrawnFromTheVariantOfTheScale)
{
    const Picture check("menu_action/check.png");
    EXPECT_EQ(check.Pixmap(1).cacheKey(), Picture("menu_action/check.png").Pixmap(1).cacheKey());
    for (const int scale : {1, 2}) {
        const QImage file(Picture::ResourcePath(scale == 1 ? "menu_action/check.png" : "menu_action/check@2x.png"));
        QImage drawn = Draw(check.Size(), scale, [&](QPainter& painter) { check.Draw(painter, 0, 0); });
        EXPECT_EQ(drawn, file.convertToFormat(drawn.format())) << scale;
    }
    EXPECT_TRUE(Picture::Optional("missing.png").IsNull());
    EXPECT_EXIT(Picture("missing.png"), testing::ExitedWithCode(1), "File does not exist: .*missing.png");
}

// A picture is laid out from its file's header long before it is first drawn.
TEST_F(LookTest, PictureSizesAreThoseOfTheDecodedFiles)
{
    int pictures = 0;
    for (QDirIterator files(Picture::ResourcePath(""), {"*.png"}, QDir::Files, QDirIterator::Subdirectories);
         files.hasNext(); ++pictures) {
        const QString file = files.next();
        EXPECT_EQ(ReadPngSize(file), QImage(file).size()) << file.toStdString();
    }
    EXPECT_GT(pictures, 100);

    QFile real(Picture::ResourcePath("menu_action/check.png"));
    ASSERT_TRUE(real.open(QIODevice::ReadOnly));
    const QByteArray header = real.read(24);
    QByteArray wrongChunk = header;
    wrongChunk[12] = 'X';
    for (const QByteArray& bytes : {QByteArray(), header.left(23), wrongChunk, QByteArray(24, 'P')}) {
        QTemporaryFile file;
        ASSERT_TRUE(file.open());
        file.write(bytes);
        file.close();
        EXPECT_EQ(ReadPngSize(file.fileName()), std::nullopt) << bytes.size();
    }
    EXPECT_EQ(ReadPngSize(Picture::ResourcePath("missing.png")), std::nullopt);
}

TEST_F(LookTest, StretchingKeepsTheEndsAndRepeatsTheCentre)
{
    // A glyph as the centre shows whether it is repeated or scaled.
    const SlicePaths paths{"controls/normal/radio_on.png", "controls/normal/checked.png",
                           "controls/normal/unchecked.png"};
    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        StretchablePixmap stretchable(paths, orientation);
        const QPoint step = orientation == Qt::Horizontal ? QPoint(14, 0) : QPoint(0, 14);
        for (const int scale : {1, 2}) {
            for (const int tooShort : {30, 5, 0})
                stretchable.GetPixmap(tooShort, scale);
            const QImage expected = Draw({56, 56}, scale, [&](QPainter& painter) {
                int place = 0;
                for (const QString& path : {paths.left, paths.center, paths.center, paths.right})
                    Picture(path).Draw(painter, step * place++);
            });
            EXPECT_EQ(Draw({56, 56}, scale, [&](QPainter& painter) { stretchable.Draw(painter, {}, 56); }), expected);
            const qint64 built = stretchable.GetPixmap(56, scale).cacheKey();
            EXPECT_EQ(stretchable.GetPixmap(56, scale).cacheKey(), built);
        }
    }
}

// The focus picture wins over the one under the pointer.
TEST_F(LookTest, ATextBoxShowsThePictureOfItsState)
{
    const QString folder = "start-popover/textbox_background/";
    QWidget window;
    window.resize(200, 60);
    auto* box = new VorskStylableTextbox(folder + "normal.png", folder + "over.png", folder + "down.png", "", &window);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setGeometry(60, 20, 120, 30);
    ShowAndActivate(window);
    // The top and bottom edges, where the cursor never is.
    const auto shown = [&] {
        const QImage image = Snapshot(*box);
        return std::pair(image.copy(0, 0, image.width(), 2), image.copy(0, image.height() - 2, image.width(), 2));
    };

    const QPoint outside(5, 5);
    MoveMouse(window, outside);
    const auto normal = shown();
    MoveMouse(*box);
    const auto over = shown();
    box->setFocus();
    const auto down = shown();
    EXPECT_NE(normal, over);
    EXPECT_NE(over, down);
    MoveMouse(window, outside);
    EXPECT_EQ(shown(), down);
    box->clearFocus();
    EXPECT_EQ(shown(), normal);
}

TEST_F(LookTest, OutsideTextIsNeverMarkup)
{
    for (const QString text : {"<b>SDA</b>  &lt;", "a < b & c", "&lt;i>", "<img src=x>\nnext"}) {
        const QString tip = PlainToolTip(text);
        QTextDocument shown;
        Qt::mightBeRichText(tip) ? shown.setHtml(tip) : shown.setPlainText(tip);
        EXPECT_EQ(shown.toPlainText(), text);

        const VorskStylableLabel label(text);
        EXPECT_NEAR(label.sizeHint().width(), label.fontMetrics().size(0, text).width(), 2);
    }
}

} // namespace
