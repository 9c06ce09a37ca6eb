#include "ui/widgets/VorskStylableButton.h"

#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>

VorskStylableButton::VorskStylableButton(QWidget* parent, const SlicePaths& slices, Qt::Orientation orientation)
    : VorskStretchableButton(parent, slices, orientation), mLabel(new VorskStylableLabel(this))
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(mLabel, 0, Qt::AlignCenter);
    setMaximumHeight(Picture(slices.center).Height());
}

void VorskStylableButton::SetLabelText(const QString& text)
{
    mLabel->setText(text);
    setAccessibleName(text);
}

void VorskStylableButton::SetFont(const QString& family, int pixelSize, QFont::Style style, QFont::Weight weight)
{
    mLabel->SetFont(family, pixelSize, style, weight);
}

void VorskStylableButton::SetTextColor(const QColor& color)
{
    mLabel->SetTextColor(color);
}
