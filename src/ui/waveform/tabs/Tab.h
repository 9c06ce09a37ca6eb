#pragma once

#include "ui/widgets/StretchablePixmap.h"

#include <QPropertyAnimation>
#include <QWidget>

#include <cstdint>

// A standard tab's id is that of its session.
inline constexpr std::uint32_t kCaptureTabId = 0;

// The base of the tab bar's tabs. It passes every mouse event on to the bar, which does the dragging.
class Tab : public QWidget {
    Q_OBJECT

public:
    std::uint32_t GetTabId() const { return mTabId; }

    virtual void SetTabState(bool active);
    void SetTabWidth(int width);

    // Either one ends a slide that is under way.
    void MoveTo(int x);
    void SlideTo(int x);

signals:
    void clickedSignal();

protected:
    // The pictures of one look each.
    struct Looks {
        StretchablePixmap mActive;
        StretchablePixmap mInactive;
        StretchablePixmap mHover;
    };

    // Loads "left", "center" and "right" from the three looks' folders, with `suffix` after each name.
    static Looks LoadLooks(const QString& suffix);

    Tab(std::uint32_t tabId, Looks looks, QWidget* parent);

    void SetLooks(Looks looks);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t mTabId;
    Looks mLooks;
    QPropertyAnimation mSlide;
    bool mActive = true;
    bool mPressed = false;
};
