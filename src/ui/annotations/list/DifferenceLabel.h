#pragma once

#include "ui/widgets/VorskStylableLabel.h"

// A time that fits itself to the label's width: it loses its unit first, then digits from its end.
class DifferenceLabel : public VorskStylableLabel {
    Q_OBJECT

public:
    explicit DifferenceLabel(QWidget* parent);

    void SetTime(const QString& time);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void FitText();

    QString mTime;
};
