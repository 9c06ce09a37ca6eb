#pragma once

#include "Dice.h"

#include <QString>
#include <QStringList>

// A number, a near-number or a text that some layer might take for markup, a format or a query.
QString JunkText(Dice& dice);

// The files that random input reads and writes. No path leads out of the folder.
class JunkFiles {
public:
    // Makes the folder, with some damaged and some foreign files in it.
    explicit JunkFiles(QString folder);

    const QString& GetFolder() const { return mFolder; }
    // Only ever written as session files.
    QStringList GetSessionPaths() const;
    // For the caller to write. Nothing overwrites it.
    QString GetAnnotatedPath() const { return mFolder + "/annotated.vorskdata"; }

    QString PickSessionPath(Dice& dice) const;
    QString PickExportPath(Dice& dice) const;
    QString PickPathToOpen(Dice& dice) const;

private:
    QString mFolder;
};

// An automation command with its NUL: sound, with junk for its values, or no command at all.
QByteArray JunkCommand(Dice& dice, const JunkFiles& files);
