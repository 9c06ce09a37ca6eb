#pragma once

#include "ui/widgets/SliceStrip.h"

class EditableLabel;
class VorskBitmapButton;
class VorskStylableLabel;

// What an analyzer's entry looks like: its name, how its decoding goes, and the button of its menu.
class AnalyzerWidgetTopBar : public SliceStrip {
    Q_OBJECT

public:
    AnalyzerWidgetTopBar(const QString& name, QWidget* parent);

    EditableLabel* GetNameLabel() const { return mNameLabel; }
    VorskBitmapButton* GetEditButton() const { return mEditButton; }

    // The name of an invalid analyzer is grey, and its tool tip says why.
    void SetAnalyzerValid(bool valid);

    // One of these shows at a time. Progress goes from 0 to 1.
    void ShowProgress(double progress);
    void ShowFailure(const QString& explanation);
    // For an analyzer that was not run at all.
    void ShowNotRun(const QString& reason);
    void ClearStatus();

private:
    void SetStatus(const QString& text, const QColor& color, const QString& toolTip);

    EditableLabel* mNameLabel;
    VorskStylableLabel* mProgressLabel;
    VorskBitmapButton* mEditButton;
};
