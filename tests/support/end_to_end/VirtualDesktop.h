#pragma once

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QSize>
#include <QTemporaryDir>

// An X server of the test's own, with a window manager. A step that does not come to an end throws.
class VirtualDesktop {
public:
    explicit VirtualDesktop(QSize screen = {1280, 1024});
    ~VirtualDesktop();

    // A program that is started with this shows its windows here.
    const QProcessEnvironment& GetEnvironment() const { return mEnvironment; }

    // Runs xdotool, for keys, clicks and questions about windows, and returns what it prints.
    QString Xdotool(const QStringList& arguments) const;
    // Moves the pointer to `position` on the screen, then does `action` there (such as {"click", "1"}).
    void Mouse(QPoint position, const QStringList& action = {}) const;

    // A title is a regular expression.
    bool HasWindow(const QString& title) const;
    // Returns the id of that window once it has the keyboard.
    QString WaitForActiveWindow(const QString& title) const;
    QRect GetGeometry(const QString& window) const;
    // As a task bar does.
    void RequestClose(const QString& window) const;

    // What the screen shows now, without the pointer.
    QImage GrabScreen() const;

private:
    QString Run(const QString& program, const QStringList& arguments) const;

    QTemporaryDir mFolder;
    QProcessEnvironment mEnvironment = QProcessEnvironment::systemEnvironment();
    QProcess mServer;
    QProcess mWindowManager;
};
