#include "ui/analysis/search/IndexingLabel.h"

#include "art/Palette.h"
#include "ui/widgets/PlainText.h"

namespace {

QString Describe(const SearchQuery::Status& status)
{
    if (!status.mFailure.empty())
        return QString::fromStdString("Search incomplete: " + status.mFailure);
    // While frames are still being decoded there is no whole to take a share of; the analyzer shows its own progress.
    if (!status.mIsDecoded || status.mIndexedFrames == status.mDecodedFrames)
        return {};
    const double share = static_cast<double>(status.mIndexedFrames) / static_cast<double>(status.mDecodedFrames);
    return "Indexing: " + QString::number(share * 100, 'g', 6) + "%";
}

} // namespace

IndexingLabel::IndexingLabel(QWidget* parent) : VorskStylableLabel(parent)
{
    setObjectName("IndexingLabel");
    SetFont("Lucida Grande", 11);
    setContentsMargins(10, 4, 10, 0);
    setFixedHeight(20);
    // A long text must not widen the side bar.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    hide();
}

void IndexingLabel::ShowStatus(const SearchQuery::Status& status)
{
    const bool hasFailed = !status.mFailure.empty();
    const QString description = Describe(status);
    setHidden(description.isEmpty());
    if (description.isEmpty())
        return;
    SetTextColor(hasFailed ? Palette::Warning : Palette::OnDarkMuted);
    SetElidedText(description, Qt::ElideRight, contentsRect().width());
    setToolTip(hasFailed ? PlainToolTip(description) : QString());
}
