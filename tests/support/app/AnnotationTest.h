#pragma once

#include "support/app/WindowTest.h"
#include "ui/annotations/AnnotationsStack.h"

#include <QStringList>

// The window on a capture of 10,000 samples at 1 MS/s, shown from sample 0 at one sample per pixel. Channel 0 is high
// for 40 samples of every 100 from sample 100 to 540, and channel 1 has a single edge, at 300.
class AnnotationTest : public WindowTest {
protected:
    AnnotationTest();

    AnnotationsStack& Stack() const { return *Display().findChild<AnnotationsStack*>(); }

    // The widgets of a type that are on screen, from the top down.
    template <class Widget>
    std::vector<Widget*> Shown() const
    {
        Settle();
        std::vector<Widget*> widgets;
        for (Widget* widget : Display().findChildren<Widget*>()) {
            if (widget->isVisible())
                widgets.push_back(widget);
        }
        std::ranges::stable_sort(widgets, {}, &QWidget::y);
        return widgets;
    }
    AnnotationWidget& Entry(std::size_t position) const { return *Shown<AnnotationWidget>().at(position); }
    // Of the labels that are on screen.
    static QStringList Texts(const QWidget& widget);

    // Where a sample is in a row, in the capture view's coordinates.
    QPoint At(std::int64_t sample, std::uint32_t channelIndex = 0, int y = 25) const;
    void MoveTo(QPoint point) const { MoveMouse(Display(), point); }
    void ClickAt(QPoint point, Qt::MouseButton button = Qt::LeftButton) const { Click(Display(), point, button); }

    // Through the folder's menu, as the user does.
    void Add(const QString& menuText) const;
    static void Choose(const QString& menuText);
    static void PressGear(const AnnotationWidget& entry);
    static void PressArrow(const AnnotationWidget& entry);
    // Scrolls to the entry, clicks its icon and lets the view arrive.
    void Jump(AnnotationWidget& entry) const;
    std::pair<std::int64_t, std::int64_t> VisibleRange() const;

    std::shared_ptr<Session> mSession;
};
