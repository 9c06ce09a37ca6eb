#pragma once

#include "ui/widgets/LayoutStylingWidget.h"

class QComboBox;
class QValidator;
class VorskStylableTextbox;

// The length of the next recording, as a number and its unit. Every finished edit goes straight into Settings.
class DurationEditor : public LayoutStylingWidget {
    Q_OBJECT

public:
    explicit DurationEditor(QWidget* parent = nullptr);
    ~DurationEditor() override;

    // Finishes an edit that is under way, if its text is acceptable.
    void FinishEditing();

private:
    void ShowStoredDuration();
    bool CountsSamples() const;
    void InstallValidator();
    void DurationTimeEdited();
    void DurationUnitEdited();
    void SetNewDurration();

    VorskStylableTextbox* mNumber;
    QComboBox* mUnit;
    QValidator* mTimeValidator;
    QValidator* mSamplesValidator;
};
