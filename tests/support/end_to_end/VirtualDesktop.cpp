#include "support/end_to_end/VirtualDesktop.h"

#include "support/platform/Eventually.h"

#include <QFile>
#include <QRegularExpression>
#include <QtEndian>

#include <stdexcept>

namespace {

constexpr int kPatienceMilliseconds = 120'000;

// The words of the header of an X window dump.
enum DumpField { HeaderSize = 0, Width = 4, Height = 5, BytesPerLine = 12, ColorCount = 19 };
constexpr int kBytesPerColor = 12;

void Require(bool condition, const QString& failure)
{
    if (!condition)
        throw std::runtime_error(failure.toStdString());
}

QByteArray ReadLine(QProcess& process)
{
    while (!process.canReadLine())
        Require(process.waitForReadyRead(kPatienceMilliseconds), process.program() + " did not start");
    return process.readLine().trimmed();
}

// For the desktop's own programs. A test bed preloaded into the tests (the USB one) would be loaded into them too, and
// it can leave one thread of a program with another thread's signal mask, and so hold up a signal that the program
// waits for.
QProcessEnvironment WithoutPreloads(QProcessEnvironment environment)
{
    environment.remove("LD_PRELOAD");
    return environment;
}

} // namespace

VirtualDesktop::VirtualDesktop(QSize screen)
{
    mServer.setProcessEnvironment(WithoutPreloads(mEnvironment));
    mServer.start("Xvfb", {"-displayfd", "1", "-noreset", "-nocursor", "-fbdir", mFolder.path(), "-screen", "0",
                           QString("%1x%2x24").arg(screen.width()).arg(screen.height())});
    mEnvironment.insert("DISPLAY", ":" + ReadLine(mServer));
    mEnvironment.insert("QT_QPA_PLATFORM", "xcb");

    mWindowManager.setProcessEnvironment(WithoutPreloads(mEnvironment));
    mWindowManager.start("openbox", {"--startup", "echo ready"});
    while (ReadLine(mWindowManager) != "ready")
        continue;
}

VirtualDesktop::~VirtualDesktop()
{
    for (QProcess* process : {&mWindowManager, &mServer}) {
        process->terminate();
        process->waitForFinished(kPatienceMilliseconds);
    }
}

QString VirtualDesktop::Run(const QString& program, const QStringList& arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(WithoutPreloads(mEnvironment));
    tool.start(program, arguments);
    Require(tool.waitForFinished(kPatienceMilliseconds), program + ' ' + arguments.join(' ') + " did not end");
    return tool.readAllStandardOutput().trimmed();
}

QString VirtualDesktop::Xdotool(const QStringList& arguments) const
{
    return Run("xdotool", arguments);
}

void VirtualDesktop::Mouse(QPoint position, const QStringList& action) const
{
    Xdotool(QStringList{"mousemove", QString::number(position.x()), QString::number(position.y())} + action);
}

bool VirtualDesktop::HasWindow(const QString& title) const
{
    return !Xdotool({"search", "--name", title}).isEmpty();
}

QString VirtualDesktop::WaitForActiveWindow(const QString& title) const
{
    QString window;
    const auto isActive = [&] {
        window = Xdotool({"getwindowfocus"});
        return Xdotool({"getwindowname", window}).contains(QRegularExpression(title));
    };
    Require(Eventually(isActive), "no active window " + title);
    return window;
}

QRect VirtualDesktop::GetGeometry(const QString& window) const
{
    const QRegularExpressionMatch numbers = QRegularExpression("X=(.+)\nY=(.+)\nWIDTH=(.+)\nHEIGHT=(.+)\n")
                                                .match(Xdotool({"getwindowgeometry", "--shell", window}));
    const auto number = [&numbers](int index) { return numbers.captured(index).toInt(); };
    return {number(1), number(2), number(3), number(4)};
}

void VirtualDesktop::RequestClose(const QString& window) const
{
    Run("wmctrl", {"-i", "-c", window});
}

QImage VirtualDesktop::GrabScreen() const
{
    QFile file(mFolder.filePath("Xvfb_screen0"));
    Require(file.open(QIODevice::ReadOnly), "the screen cannot be read");
    const QByteArray dump = file.readAll();
    const auto field = [&dump](DumpField index) { return qFromBigEndian<qint32>(dump.constData() + 4 * index); };

    const QByteArray pixels = dump.mid(field(HeaderSize) + kBytesPerColor * field(ColorCount));
    return QImage(reinterpret_cast<const uchar*>(pixels.constData()), field(Width), field(Height), field(BytesPerLine),
                  QImage::Format_RGB32)
        .convertToFormat(QImage::Format_RGB888);
}
