#include "ui/dialogs/device_setup/DurationEditor.h"

#include "foundation/VorskDebug.h"
#include "foundation/settings/Settings.h"
#include "ui/widgets/VorskStylableTextbox.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QStyledItemDelegate>
#include <QValidator>

#include <algorithm>

namespace {

constexpr double kLongestTime = 100'000'000;
constexpr int kTimeDecimals = 6;
constexpr int kFieldHeight = 28;
constexpr QColor kNumberColor{100, 102, 103};

QString PicturePath(const QString& name)
{
    return "start-popover/textbox_background/" + name + ".png";
}

QValidator* CreateTimeValidator(QObject* parent)
{
    // What it lets through, QString::toDouble must read the same way.
    QLocale locale = QLocale::c();
    locale.setNumberOptions(QLocale::OmitGroupSeparator | QLocale::RejectGroupSeparator);

    auto* validator = new QDoubleValidator(parent);
    validator->setLocale(locale);
    validator->setNotation(QDoubleValidator::StandardNotation);
    validator->setBottom(0);
    validator->setTop(kLongestTime);
    return validator;
}

} // namespace

DurationEditor::DurationEditor(QWidget* parent)
    : LayoutStylingWidget(PicturePath("duration_background"), parent),
      mNumber(new VorskStylableTextbox(PicturePath("normal"), PicturePath("over"), PicturePath("down"), "")),
      mUnit(new QComboBox), mTimeValidator(CreateTimeValidator(this)),
      mSamplesValidator(new QRegularExpressionValidator(QRegularExpression("^[1-9][0-9]{1,13}"), this))
{
    mNumber->SetFont("Roboto Regular", 16);
    mNumber->SetTextColor(kNumberColor);
    mNumber->setFixedHeight(kFieldHeight);

    // A time unit's data is its length in seconds.
    mUnit->addItem("Milliseconds", 0.001);
    mUnit->addItem("Seconds", 1.0);
    mUnit->addItem("Samples");
    mUnit->setObjectName("UIComboBox");
    mUnit->setItemDelegate(new QStyledItemDelegate(mUnit));
    mUnit->setFixedHeight(kFieldHeight);

    setFixedHeight(32);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    layout->addWidget(mNumber, 1);
    layout->addWidget(mUnit);

    ShowStoredDuration();
    connect(mNumber, &QLineEdit::editingFinished, this, &DurationEditor::DurationTimeEdited);
    connect(mUnit, &QComboBox::currentIndexChanged, this, &DurationEditor::DurationUnitEdited);
}

// The children go in QWidget's destructor, after this one: a field that loses its focus on the way out must not call
// into what is left of the editor.
DurationEditor::~DurationEditor()
{
    disconnect(mNumber, nullptr, this, nullptr);
    disconnect(mUnit, nullptr, this, nullptr);
}

void DurationEditor::FinishEditing()
{
    if (mNumber->isModified() && mNumber->hasAcceptableInput())
        DurationTimeEdited();
}

void DurationEditor::ShowStoredDuration()
{
    const CaptureDuration duration = Settings::GetInstance().GetCaptureDuration();
    if (duration.mRecordingType == RecordingType::ByTime) {
        QString number = QString::number(duration.mSampleTimeSignificand, 'f', kTimeDecimals);
        mNumber->setText(number.remove(QRegularExpression("\\.?0+$")));
        mUnit->setCurrentIndex(std::max(0, mUnit->findData(duration.mSampleUnitScale)));
    } else {
        mNumber->setText(QString::number(duration.mRecordingSamples));
        mUnit->setCurrentIndex(mUnit->count() - 1);
    }
    InstallValidator();
}

bool DurationEditor::CountsSamples() const
{
    return !mUnit->currentData().isValid();
}

void DurationEditor::InstallValidator()
{
    mNumber->setValidator(CountsSamples() ? mSamplesValidator : mTimeValidator);
}

void DurationEditor::DurationTimeEdited()
{
    if (mNumber->text().toDouble() == 0)
        mNumber->setText("1");
    SetNewDurration();
}

// The number stays, and is read in the new unit.
void DurationEditor::DurationUnitEdited()
{
    InstallValidator();
    if (CountsSamples())
        mNumber->setText(QString::number(mNumber->text().section('.', 0, 0).toULongLong()));
    DurationTimeEdited();
}

void DurationEditor::SetNewDurration()
{
    mNumber->setModified(false);
    if (CountsSamples()) {
        const unsigned long long samples = mNumber->text().toULongLong();
        VORSK_LOG("selected samples: %llu", samples);
        Settings::GetInstance().SetCaptureDuration({0, 0, samples, RecordingType::BySampleCount});
        return;
    }

    if (mNumber->text().toDouble() > kLongestTime)
        mNumber->setText(QString::number(kLongestTime, 'f', kTimeDecimals));
    const double time = mNumber->text().toDouble();
    const double scale = mUnit->currentData().toDouble();
    VORSK_LOG("selected time: %f", time * scale);
    Settings::GetInstance().SetCaptureDuration({time, scale, 0, RecordingType::ByTime});
}
