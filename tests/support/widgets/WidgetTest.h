#pragma once

#include <QImage>
#include <QWidget>
#include <gtest/gtest.h>

#include <optional>

// The base of tests that show widgets: they get the application's fonts and style sheet.
class WidgetTest : public testing::Test {
protected:
    WidgetTest();
};

// Shows a window and waits until it has the keyboard.
void ShowAndActivate(QWidget& window);

// Runs what is waiting in the event loop, deferred deletions included.
void Settle();

// This input enters at the widget's window, as the user's does, so event filters, shortcuts, hovering and the mouse
// grab all take part. A position is in the widget's coordinates; without one, its centre is meant.
void MoveMouse(const QWidget& widget, std::optional<QPoint> position = {});
void PressMouse(const QWidget& widget, std::optional<QPoint> position = {}, Qt::MouseButton button = Qt::LeftButton);
void ReleaseMouse(const QWidget& widget, std::optional<QPoint> position = {}, Qt::MouseButton button = Qt::LeftButton);
void Click(const QWidget& widget, std::optional<QPoint> position = {}, Qt::MouseButton button = Qt::LeftButton);

// These go to the window that has the keyboard.
void TypeKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {});
void TypeText(const char* text);

// What the widget looks like now.
QImage Snapshot(QWidget& widget);
