#include "support/widgets/WidgetTest.h"

#include "ui/widgets/Look.h"

#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWindow>

namespace {

constexpr int kPatienceMilliseconds = 60'000;

QWindow* WindowOf(const QWidget& widget)
{
    return widget.window()->windowHandle();
}

QPoint InWindow(const QWidget& widget, std::optional<QPoint> position)
{
    return widget.mapTo(widget.window(), position.value_or(widget.rect().center()));
}

// A desktop says when the mouse passes from one window to another; Qt's test input does not.
void CrossInto(QWindow* window, QPoint point)
{
    static QPointer<QWindow> current;
    if (window == current || QGuiApplication::mouseButtons() != Qt::NoButton)
        return;
    if (current) {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(current, &leave);
    }
    current = window;
    QEnterEvent enter(point, point, window->mapToGlobal(point));
    QCoreApplication::sendEvent(window, &enter);
}

} // namespace

WidgetTest::WidgetTest()
{
    InstallLook();
}

void ShowAndActivate(QWidget& window)
{
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, kPatienceMilliseconds));
}

void Settle()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void MoveMouse(const QWidget& widget, std::optional<QPoint> position)
{
    QWindow* window = WindowOf(widget);
    const QPoint point = InWindow(widget, position);
    CrossInto(window, point);
    QTest::mouseMove(window, point);
}

void PressMouse(const QWidget& widget, std::optional<QPoint> position, Qt::MouseButton button)
{
    MoveMouse(widget, position);
    QTest::mousePress(WindowOf(widget), button, {}, InWindow(widget, position));
}

void ReleaseMouse(const QWidget& widget, std::optional<QPoint> position, Qt::MouseButton button)
{
    QTest::mouseRelease(WindowOf(widget), button, {}, InWindow(widget, position));
}

void Click(const QWidget& widget, std::optional<QPoint> position, Qt::MouseButton button)
{
    // The press may move or delete the widget.
    const QPointer<QWindow> window = WindowOf(widget);
    const QPoint point = InWindow(widget, position);
    PressMouse(widget, position, button);
    if (window) {
        QTest::mouseRelease(window, button, {}, point);
    } else {
        QWindow elsewhere; // Qt must still learn that the button is up
        QTest::mouseRelease(&elsewhere, button);
    }
    Settle();
}

void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers)
{
    QWindow* window = QGuiApplication::focusWindow();
    ASSERT_NE(window, nullptr);
    const QPointer<QWindow> alive = window;
    QTest::keyPress(window, key, modifiers);
    if (alive)
        QTest::keyRelease(window, key, modifiers);
    Settle();
}

void TypeText(const char* text)
{
    ASSERT_NE(QGuiApplication::focusWindow(), nullptr);
    for (const char character : std::string_view(text))
        QTest::keyClick(QGuiApplication::focusWindow(), character);
}

QImage Snapshot(QWidget& widget)
{
    return widget.grab().toImage();
}
