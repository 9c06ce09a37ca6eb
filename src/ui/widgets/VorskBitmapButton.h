#pragma once

#include "ui/widgets/Picture.h"
#include "ui/widgets/VorskButton.h"

// A button drawn from one picture per state. It is always exactly as big as its normal picture.
class VorskBitmapButton : public VorskButton {
    Q_OBJECT

public:
    VorskBitmapButton(QWidget* parent, const QString& disabledPath, const QString& normalPath, const QString& hoverPath,
                      const QString& downPath);

    void UpdateImages(const QString& disabledPath, const QString& normalPath, const QString& hoverPath,
                      const QString& downPath);
    void SetNormalPixmap(const Picture& picture);

    // A picture centred over every state.
    void SetOverlayImage(const QString& path, bool show);

    // Keeps the button drawn down, as it should be while its menu is open.
    void SetForceDown(bool forceDown);
    bool GetForceDown() const { return mForceDown; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const Picture& CurrentPicture() const;

    Picture mDisabled;
    Picture mNormal;
    Picture mHover;
    Picture mDown;
    Picture mOverlay;
    bool mForceDown = false;
};
