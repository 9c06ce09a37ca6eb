#pragma once

#include <QWidget>

class VorskBitmapButton;
class VorskStylableButton;

// The green button at the top left of the capture view. Its narrow right part stands for the device settings.
class StartButton : public QWidget {
    Q_OBJECT

public:
    explicit StartButton(QWidget* parent);

    VorskStylableButton* GetMainPart() const { return mMainPart; }
    VorskBitmapButton* GetSettingsPart() const { return mSettingsPart; }

    void SetText(const QString& text);

protected:
    void changeEvent(QEvent* event) override;

private:
    void UpdateTextColor();

    VorskStylableButton* mMainPart;
    VorskBitmapButton* mSettingsPart;
};
