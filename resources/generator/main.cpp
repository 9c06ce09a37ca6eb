#include "generator/ContactSheet.h"
#include "generator/Family.h"
#include "generator/PngWriter.h"
#include "generator/StyleSheet.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>

#include <iostream>
#include <stdexcept>

namespace {

void Require(bool condition, const QString& failure)
{
    if (!condition)
        throw std::runtime_error(failure.toStdString());
}

void SaveBytes(const QByteArray& bytes, const QString& path)
{
    QFile file(path);
    Require(QDir().mkpath(QFileInfo(path).path()) && file.open(QIODevice::WriteOnly) && file.write(bytes) >= 0 &&
                file.flush(),
            "Cannot write " + path);
}

void SavePicture(const QImage& image, const QString& path)
{
    SaveBytes(Art::EncodePlainPng(image), path);
}

void SaveText(const QString& text, const QString& path)
{
    SaveBytes(text.toUtf8(), path);
}

// Writes every picture at both scales, the style sheet, and the list of them all for Qt's resource compiler.
void WriteResources(const QDir& folder, const QStringList& styleFragments)
{
    QSet<QString> pictures;
    QStringList files{"VorskStyle.txt"};
    for (const Art::Family& family : Art::Family::DescribeAll()) {
        for (const Art::Drawing& drawing : family.Drawings()) {
            for (const auto& [path, area] : drawing.files) {
                Require(path.endsWith(".png") && !area.isEmpty(), path + " needs a size and the ending .png");
                Require(!pictures.contains(path), path + " is drawn twice");
                pictures.insert(path);
                for (const int scale : {1, 2}) {
                    files << "Art/" + path.chopped(4) + (scale == 1 ? ".png" : "@2x.png");
                    SavePicture(drawing.Render(scale).copy({area.topLeft() * scale, area.size() * scale}),
                                folder.filePath(files.last()));
                }
            }
        }
    }
    SaveText(Art::AssembleStyleSheet(styleFragments, pictures), folder.filePath(files.first()));
    SaveText("<RCC><qresource prefix=\"/Resources\">\n<file>" + files.join("</file>\n<file>") +
                 "</file>\n</qresource></RCC>\n",
             folder.filePath("Art.qrc"));
}

void WriteContactSheets(const QDir& folder)
{
    for (const Art::Family& family : Art::Family::DescribeAll())
        SavePicture(Art::DrawContactSheet(family), folder.filePath(family.Name() + ".png"));
}

} // namespace

int main(int argc, char** argv)
try {
    // The pictures must not depend on the desktop that builds them.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qunsetenv("QT_QPA_PLATFORMTHEME");
    const QGuiApplication application(argc, argv);

    const QStringList arguments = application.arguments();
    Require(arguments.size() >= 4 && (arguments[1] == "resources" || arguments[1] == "sheets"),
            "Usage: art_generator resources|sheets FONT_FOLDER OUTPUT_FOLDER [STYLE_FRAGMENT...]");
    for (const char* font : {"/Roboto-Regular.ttf", "/Roboto-Medium.ttf"})
        Require(QFontDatabase::addApplicationFont(arguments[2] + font) >= 0, "Cannot load " + arguments[2] + font);

    if (arguments[1] == "resources")
        WriteResources(arguments[3], arguments.mid(4));
    else
        WriteContactSheets(arguments[3]);
    return 0;
} catch (const std::exception& error) {
    std::cerr << "art_generator: " << error.what() << '\n';
    return 1;
}
