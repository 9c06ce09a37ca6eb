#include "generator/StyleSheet.h"

#include "art/Palette.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>

#include <stdexcept>

namespace Art {
namespace {

// What each word of a fragment that is not plain style-sheet text stands for.
QHash<QString, QString> Replacements(const QSet<QString>& pictures)
{
#define VORSK_NAME_COLOR(color, red, green, blue) {"@" #color, Palette::color.name()},
    QHash<QString, QString> replacements{VORSK_PALETTE(VORSK_NAME_COLOR)};
#undef VORSK_NAME_COLOR
    for (const QString& path : pictures)
        replacements.insert("art(" + path + ")", "url(:/Resources/Art/" + path + ")");
    return replacements;
}

QString ReadWithoutComments(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("Cannot read " + path.toStdString());
    return QString::fromUtf8(file.readAll())
        .remove(QRegularExpression(R"(/\*.*?\*/)", QRegularExpression::DotMatchesEverythingOption));
}

} // namespace

QString AssembleStyleSheet(const QStringList& fragmentFiles, const QSet<QString>& pictures)
{
    const QHash<QString, QString> replacements = Replacements(pictures);
    const QRegularExpression word(R"(@\w+|\bart\([^)]*\))");
    QString sheet;
    for (const QString& path : fragmentFiles) {
        const QString fragment = ReadWithoutComments(path);
        qsizetype copied = 0;
        for (const QRegularExpressionMatch& match : word.globalMatch(fragment)) {
            if (!replacements.contains(match.captured()))
                throw std::runtime_error((path + ": there is no " + match.captured()).toStdString());
            sheet += fragment.mid(copied, match.capturedStart() - copied) + replacements[match.captured()];
            copied = match.capturedEnd();
        }
        sheet += fragment.mid(copied);
    }
    return sheet;
}

} // namespace Art
