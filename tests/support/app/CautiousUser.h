#pragma once

#include <QString>
#include <QStringList>
#include <QTimer>

// Plays a user who gives each file dialog the next of the names, and answers No whenever a file would be replaced.
class CautiousUser {
public:
    explicit CautiousUser(QStringList names);

    // The text of the last question asked, or nothing.
    const QString& GetQuestion() const { return mQuestion; }

private:
    QStringList mNames;
    QString mQuestion;
    QTimer mTimer;
};
