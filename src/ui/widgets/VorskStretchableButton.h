#pragma once

#include "ui/widgets/StretchablePixmap.h"
#include "ui/widgets/VorskButton.h"

// A button of any length, drawn from three slices per state. A horizontal one can carry an icon and a plain text.
class VorskStretchableButton : public VorskButton {
    Q_OBJECT

public:
    // Every state starts with the same slices.
    VorskStretchableButton(QWidget* parent, const SlicePaths& slices, Qt::Orientation orientation = Qt::Horizontal);

    void SetNormalImages(const SlicePaths& slices);
    void SetHoverImages(const SlicePaths& slices);
    void SetDownImages(const SlicePaths& slices);
    void SetDisabledImages(const SlicePaths& slices);

    // These four also set the minimum size to what the contents need.
    void SetText(const QString& text);
    void SetFont(const QString& family, int pixelSize);
    void SetMargin(int margin);
    void SetIcon(const QString& path);

    void SetTextColor(const QColor& color) { mTextColor = color; }
    void SetHoverTextColor(const QColor& color) { mHoverTextColor = color; }
    void SetDisabledTextColor(const QColor& color) { mDisabledTextColor = color; }
    void SetTextAlignLeft(bool alignLeft) { mAlignLeft = alignLeft; }

    // Gives the icon the colour of the text while the button is hovered or disabled.
    void SetIconFollowsTextColor(bool follows) { mIconFollowsTextColor = follows; }

    // A selected button stays drawn down.
    void SetSelected(bool selected);
    bool IsSelected() const { return mSelected; }

    const QString& GetText() const { return mText; }
    int GetMinimumWidth() const;
    // The shortest that a vertical button can be.
    int GetMinimumHeight() const { return mNormal.GetMinimumHeight(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StretchablePixmap& CurrentSlices();
    const QColor& CurrentTextColor() const;
    void DrawIcon(QPainter& painter) const;
    void FitToContents();

    Qt::Orientation mOrientation;
    StretchablePixmap mDisabled;
    StretchablePixmap mNormal;
    StretchablePixmap mHover;
    StretchablePixmap mDown;
    Picture mIcon;
    QString mText;
    QColor mTextColor = Qt::black;
    QColor mHoverTextColor = Qt::black;
    QColor mDisabledTextColor = Qt::black;
    int mMargin = 0;
    bool mSelected = false;
    bool mAlignLeft = false;
    bool mIconFollowsTextColor = false;
};
