#include "ui/widgets/Look.h"

#include "art/Palette.h"
#include "ui/widgets/FontConfiguration.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/PngLoader.h"
#include "ui/widgets/UIUtilities.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QIcon>
#include <QResource>

namespace {

void AddFonts()
{
    // Given a path, Qt would copy the whole font; this way it reads only the parts that it needs, in place.
    for (const QFileInfo& file : QDir(Picture::ResourcePath("Fonts")).entryInfoList(QDir::Files))
        QFontDatabase::addApplicationFontFromData(QResource(file.filePath()).uncompressedData());
}

void SubstituteFonts()
{
    for (const char* family : {"Roboto Medium", "Roboto Regular", "Lucida Grande", "Proxima Nova", "Tahoma", "Verdana"})
        QFont::insertSubstitution(family, "Roboto");
    QApplication::setFont(MakeFont("Roboto", 12));
}

// The fixed text colours need light dialogs, whatever theme the desktop has.
QPalette LightPalette()
{
    QPalette palette(Palette::Control, Palette::Chrome);
    for (const auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText}) {
        palette.setColor(role, Palette::OnLight);
        palette.setColor(QPalette::Disabled, role, Palette::OnLightDisabled);
    }
    palette.setColor(QPalette::Base, Palette::Field);
    palette.setColor(QPalette::AlternateBase, Palette::Control);
    palette.setColor(QPalette::ToolTipBase, Palette::Paper);
    palette.setColor(QPalette::PlaceholderText, Palette::OnLightDisabled);
    palette.setColor(QPalette::Highlight, Palette::Accent);
    palette.setColor(QPalette::HighlightedText, Palette::OnDarkStrong);
    palette.setColor(QPalette::Link, Palette::AccentDown);
    return palette;
}

QString ReadStyleSheet()
{
    QFile file(QDir::cleanPath(Picture::ResourcePath("../VorskStyle.txt")));
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

void InstallLook(const QWidget* mainWindow)
{
    if (!qApp->styleSheet().isEmpty())
        return;
    QApplication::setStyle("Fusion");
    QApplication::setPalette(LightPalette());
    InstallFonts(AddFonts, mainWindow);
    SubstituteFonts();
    qApp->setStyleSheet(ReadStyleSheet());
}

void BeginInstallingLook()
{
    BeginInstallingFonts(AddFonts);
}

QIcon ApplicationIcon()
{
    QIcon icon;
    for (const int size : {512, 256, 128, 64, 32, 16})
        icon.addPixmap(LoadPng(Picture::ResourcePath(QString("Icons/%1.png").arg(size))));
    return icon;
}
