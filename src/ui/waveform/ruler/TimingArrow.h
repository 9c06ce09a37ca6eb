#pragma once

#include "ui/widgets/Picture.h"

#include <QWidget>

#include <optional>

// One tick of the time ruler: a tall line with the full time, or a short line with an offset.
class TimingArrow : public QWidget {
    Q_OBJECT

public:
    TimingArrow(QWidget* parent, const QString& shortTickPath, const QString& tallTickPath, int height);

    // A major tick is tall and its text is a full time, which may be empty. The line falls on the ruler's pixel x.
    void SetTick(bool major, const QString& text, int x);

    // The room for the longest text of this tick's kind.
    int GetTextWidth() const;

    // How wide a text is drawn, of either kind.
    int MeasureText(const QString& text) const;

    bool IsMajor() const { return mMajor; }

    // Where the text is drawn, in the ruler's coordinates; empty without a text.
    QRect GetTextRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The start of the text's baseline, in the tick's own coordinates.
    QPoint GetTextOrigin() const;

    bool mMajor = false;
    QString mText;
    // Where the text ends, in the tick's own coordinates.
    int mTextEnd = 0;
    Picture mShortTick;
    Picture mTallTick;
    int mHeight;
    // Measured on first use: a ruler that shows no time, as before the first capture, loads no font for it.
    mutable std::optional<int> mMajorTextWidth;
    mutable std::optional<int> mMinorTextWidth;
};
