#include "ui/annotations/list/DifferenceLabel.h"

#include "ui/annotations/AnnotationColors.h"

DifferenceLabel::DifferenceLabel(QWidget* parent) : VorskStylableLabel(parent)
{
    SetTextColor(AnnotationColors::EntryText);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

void DifferenceLabel::SetTime(const QString& time)
{
    mTime = time;
    FitText();
}

void DifferenceLabel::resizeEvent(QResizeEvent*)
{
    FitText();
}

void DifferenceLabel::FitText()
{
    const auto fits = [this](const QString& text) { return fontMetrics().horizontalAdvance(text) <= width(); };
    QString text = fits(mTime) ? mTime : mTime.section(u' ', 0, 0);
    while (!fits(text))
        text.chop(1);
    setText(text);
}
