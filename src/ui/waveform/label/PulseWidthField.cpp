#include "ui/waveform/label/PulseWidthField.h"

#include "ui/waveform/label/PulseWidthText.h"
#include "ui/widgets/VorskComboBox.h"

#include <QBoxLayout>
#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>

namespace {

QValidator* CreateWidthValidator(QObject* parent)
{
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);
    auto* validator = new QDoubleValidator(parent);
    validator->setLocale(locale);
    validator->setBottom(0);
    validator->setNotation(QDoubleValidator::StandardNotation);
    return validator;
}

} // namespace

PulseWidthField::PulseWidthField(const QString& caption)
    : mNumber(new QLineEdit), mUnit(new VorskComboBox(nullptr, true))
{
    mUnit->setObjectName("TimeUnitBox");
    mUnit->setMinimumWidth(30);
    for (const char* unit : {"s", "ms", "\u03bcs", "ns"})
        mUnit->addItem(unit);

    mNumber->setMaxLength(kLongestPulseWidthText);
    mNumber->setValidator(CreateWidthValidator(this));
    mNumber->setObjectName("PulseWidthNumber");
    mNumber->setFixedWidth(64);

    auto* row = new QHBoxLayout;
    row->setSpacing(0);
    row->addWidget(mNumber);
    row->addWidget(mUnit);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(new QLabel(caption));
    column->addLayout(row);

    connect(mNumber, &QLineEdit::textChanged, this, &PulseWidthField::ReportWidth);
    connect(mUnit, &VorskComboBox::activated, this, &PulseWidthField::ReportWidth);
}

void PulseWidthField::UpdateTextFromValue(double seconds)
{
    const PulseWidthText shown = FormatPulseWidth(seconds);
    const QSignalBlocker silence(mNumber);
    mUnit->setCurrentIndex(static_cast<int>(shown.mUnit));
    mNumber->setText(shown.mNumber);
    mNumber->setCursorPosition(0);
}

void PulseWidthField::ReportWidth()
{
    if (const auto seconds = ParsePulseWidth({mNumber->text(), static_cast<TimeUnit>(mUnit->currentIndex())}))
        emit WidthEdited(*seconds);
}
