#pragma once

#include <QWidget>

class QLineEdit;
class VorskComboBox;

// A captioned number with a time unit beside it.
class PulseWidthField : public QWidget {
    Q_OBJECT

public:
    explicit PulseWidthField(const QString& caption);

    // Reports nothing back, so that what is stored keeps the digits that are not shown.
    void UpdateTextFromValue(double seconds);

signals:
    // The user changed the number or the unit, and the text is a number.
    void WidthEdited(double seconds);

private:
    void ReportWidth();

    QLineEdit* mNumber;
    VorskComboBox* mUnit;
};
