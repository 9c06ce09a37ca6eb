#include "ui/dialogs/capture/ProgressStatistics.h"

#include "art/Palette.h"
#include "core/session/CaptureProgress.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QVBoxLayout>

namespace {
void ShowMillions(QLabel& line, const QString& name, std::uint64_t samples, std::uint32_t multiplier = 1)
{
    if (multiplier != 0)
        line.setText(QString("%1: %2 M").arg(name).arg(samples / 1'000'000 / multiplier));
}
} // namespace

ProgressStatistics::ProgressStatistics(bool hasAnalog, bool hasDigital, QWidget* parent) : QWidget(parent)
{
    auto* lines = new QVBoxLayout(this);
    lines->setContentsMargins(0, 0, 0, 0);
    lines->setSpacing(4);

    mDigitalLine = AddLine();
    mAnalogLine = AddLine();
    mBacklogLine = AddLine();
    mTriggerBacklogLine = AddLine();
    mMemoryLine = AddLine();
    mDigitalLine->setVisible(hasDigital);
    mAnalogLine->setVisible(hasAnalog);
}

void ProgressStatistics::Update(const CaptureProgress& progress)
{
    const std::uint64_t samples = progress.mTriggered ? progress.mSamplesAfterTrigger : progress.mSamplesCollected;
    ShowMillions(*mDigitalLine, "Digital Samples Collected", samples, progress.mDigitalRateMultiplier);
    ShowMillions(*mAnalogLine, "Analog Samples Collected", samples, progress.mAnalogRateMultiplier);
    ShowMillions(*mBacklogLine, "Sample Processing Backlog", progress.mProcessingBacklog);
    ShowMillions(*mTriggerBacklogLine, "Trigger Search Backlog", progress.mTriggerSearchBacklog);
    mTriggerBacklogLine->setVisible(!progress.mTriggered);
    mMemoryLine->setText(QString("Memory Used: %1 MB").arg(progress.mMemoryUsedMB));
}

QLabel* ProgressStatistics::AddLine()
{
    auto* line = new VorskStylableLabel(this);
    line->SetTextColor(Palette::OnLight);
    line->setAlignment(Qt::AlignHCenter);
    layout()->addWidget(line);
    return line;
}
