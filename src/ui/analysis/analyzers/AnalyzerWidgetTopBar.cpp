#include "ui/analysis/analyzers/AnalyzerWidgetTopBar.h"

#include "art/Palette.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QHBoxLayout>

namespace {
constexpr auto kEditPicture = "analyzer_stack/title_bar/reposition.png";
constexpr QColor kInvalidColor(120, 120, 120);
constexpr int kLeftMargin = 10;
// The gear stands right below the folder's add button.
constexpr int kRightMargin = 5;
} // namespace

AnalyzerWidgetTopBar::AnalyzerWidgetTopBar(const QString& name, QWidget* parent)
    : SliceStrip(SlicePaths::In("analyzer_stack/title_bar"), Qt::Horizontal, parent),
      mNameLabel(new EditableLabel(this)), mProgressLabel(new VorskStylableLabel(this)),
      mEditButton(new VorskBitmapButton(this, kEditPicture, kEditPicture,
                                        "analyzer_stack/title_bar/reposition_over.png",
                                        "analyzer_stack/title_bar/reposition_down.png"))
{
    mNameLabel->SetFont("Roboto Medium", 12);
    mNameLabel->setText(name);
    mProgressLabel->setObjectName("AnalyzerStatus");
    mEditButton->setObjectName("AnalyzerEditButton");

    // A long name gives way to the status, so that the side bar never changes its width.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(kLeftMargin, 0, kRightMargin, 0);
    layout->setSpacing(5);
    layout->addWidget(mNameLabel, 1);
    layout->addWidget(mProgressLabel);
    layout->addWidget(mEditButton);
}

void AnalyzerWidgetTopBar::SetAnalyzerValid(bool valid)
{
    mNameLabel->SetTextColor(valid ? Palette::OnDark : kInvalidColor);
    mNameLabel->setToolTip(
        valid ? ""
              : "This analyzer is disabled because its settings are invalid.  Please edit its settings to use it.");
}

void AnalyzerWidgetTopBar::ShowProgress(double progress)
{
    SetStatus("[ " + QString::number(progress * 100, 'f', 0) + "% ]", Palette::OnDark, {});
}

void AnalyzerWidgetTopBar::ShowFailure(const QString& explanation)
{
    SetStatus("[ Failed ]", Palette::Warning, explanation);
}

void AnalyzerWidgetTopBar::ShowNotRun(const QString& reason)
{
    SetStatus("[ Not run ]", Palette::Warning, reason);
}

void AnalyzerWidgetTopBar::ClearStatus()
{
    SetStatus({}, Palette::OnDark, {});
}

void AnalyzerWidgetTopBar::SetStatus(const QString& text, const QColor& color, const QString& toolTip)
{
    mProgressLabel->setText(text);
    mProgressLabel->SetTextColor(color);
    mProgressLabel->setToolTip(PlainToolTip(toolTip));
}
