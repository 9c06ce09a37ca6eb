#include "ui/dialogs/device_setup/ChannelSelect.h"

#include "foundation/VorskDebug.h"
#include "ui/widgets/LayoutStylingWidget.h"
#include "ui/widgets/PixmapWidget.h"
#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskStretchableButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QBoxLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int kButtonsPerRow = 8;
constexpr int kCaptionCenterWidth = 80;
constexpr QColor kCaptionColor{96, 96, 96};
constexpr QColor kButtonTextColor{86, 86, 86};

QString PicturePath(const QString& state, int row, const QString& part)
{
    return "channel-select/" + state + (row == 0 ? "/top-" : "/bottom-") + part + ".png";
}

SlicePaths ButtonSlices(const QString& state, int row, const QString& suffix)
{
    return {PicturePath(state, row, "left" + suffix), PicturePath(state, row, "center" + suffix),
            PicturePath(state, row, "right" + suffix)};
}

// Deferred, because a button's own click may have led here.
void DeleteWidgets(QLayout& row)
{
    while (const std::unique_ptr<QLayoutItem> item{row.takeAt(0)}) {
        item->widget()->hide();
        item->widget()->deleteLater();
    }
}

} // namespace

ChannelSelect::ChannelSelect(std::uint32_t analogCount, std::uint32_t digitalCount, QWidget* parent)
    : QWidget(parent), mRows{new QHBoxLayout, new QHBoxLayout}
{
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(0);
    CreateCaption(*layout);

    auto* rows = new QVBoxLayout;
    layout->addLayout(rows, 1);
    for (QHBoxLayout* row : mRows)
        rows->addLayout(row);
    BuildGrid(analogCount, digitalCount, 0);
}

void ChannelSelect::BuildGrid(std::uint32_t analogCount, std::uint32_t digitalCount, std::uint32_t firstNumber)
{
    VORSK_CHECK((digitalCount == 8 && (analogCount == 0 || analogCount == 8)) ||
                    (digitalCount == 16 && analogCount == 0),
                "not supported yet.");
    for (QHBoxLayout* row : mRows)
        DeleteWidgets(*row);
    mButtons.clear();
    mDigitalCount = static_cast<int>(digitalCount);
    mSelected.assign(digitalCount + analogCount, false);

    for (int index = 0; index < GetChannelCount(); ++index)
        AddChannelButton(index, firstNumber + (index < mDigitalCount ? index : index - mDigitalCount));
    AddClearButton(0, &ChannelSelect::ClearDigital);
    if (analogCount != 0) {
        AddClearButton(1, &ChannelSelect::ClearAnalog);
    } else {
        AddDivider(1);
        mRows[1]->addWidget(new VorskStretchableButton(this, ButtonSlices("normal", 1, "-clear")), 1);
    }
}

ChannelSelection ChannelSelect::GetSelectedChannels() const
{
    ChannelSelection selection;
    for (int index = 0; index < GetChannelCount(); ++index) {
        if (mSelected[index] && index < mDigitalCount)
            selection.digital.push_back(index);
        else if (mSelected[index])
            selection.analog.push_back(index - mDigitalCount);
    }
    return selection;
}

void ChannelSelect::SetSelectedChannels(const ChannelSelection& selection)
{
    for (int index = 0; index < GetChannelCount(); ++index) {
        const bool digital = index < mDigitalCount;
        const auto channel = static_cast<std::uint32_t>(digital ? index : index - mDigitalCount);
        mSelected[index] = std::ranges::count(digital ? selection.digital : selection.analog, channel) != 0;
    }
    ShowStates();
}

bool ChannelSelect::PressAt(QPoint point)
{
    const std::optional<int> index = FindButtonAt(point);
    if (index)
        mButtons[*index]->SetSelected(*index >= GetChannelCount() || !mSelected[*index]);
    return index.has_value();
}

void ChannelSelect::ClickAt(QPoint point)
{
    const std::optional<int> index = FindButtonAt(point);
    if (!index)
        ShowStates();
    else if (*index < GetChannelCount())
        itemClickedSLot(*index);
    else if (*index == GetChannelCount())
        ClearDigital();
    else
        ClearAnalog();
}

void ChannelSelect::SelectInRect(const QRect& rectangle, QPoint start, bool commit, bool extend)
{
    const std::optional<int> first = FindButtonAt(start);
    if (first && *first >= GetChannelCount())
        return ShowStatesAndReport();

    const bool target = !first || mSelected[*first] == extend;
    for (int index = 0; index < GetChannelCount(); ++index) {
        const bool touched = GlobalRect(*mButtons[index]).intersects(rectangle);
        const bool state = touched ? target : !extend && mSelected[index];
        mButtons[index]->SetSelected(state);
        if (commit)
            mSelected[index] = state;
    }
    if (commit)
        ShowStates();
    emit ConfigChanged();
}

void ChannelSelect::CreateCaption(QHBoxLayout& layout)
{
    const QString centerPath = "channel-select/normal/channel-center.png";
    auto* cap = new PixmapWidget("channel-select/normal/channel-left-cap.png");
    auto* center = new LayoutStylingWidget(centerPath);
    center->setFixedSize(kCaptionCenterWidth, Picture(centerPath).Height());
    layout.addWidget(cap);
    layout.addWidget(center);

    auto* caption = new VorskStylableLabel("Channels", this);
    caption->SetTextColor(kCaptionColor);
    caption->setAlignment(Qt::AlignCenter);
    caption->setGeometry(0, 0, cap->width() + center->width(), center->height());
}

void ChannelSelect::AddChannelButton(int index, std::uint32_t number)
{
    VorskStretchableButton* button = AddButton(index / kButtonsPerRow, "", QString::number(number));
    connect(button, &VorskButton::mouseClicked, this, [this, index] { itemClickedSLot(index); });
    if (index % kButtonsPerRow == 0) {
        button->SetMargin(8);
        button->SetIcon(index < mDigitalCount ? "channel-select/digital-doodad-select.png"
                                              : "channel-select/analog-doodad-select.png");
    }
}

void ChannelSelect::AddClearButton(int row, void (ChannelSelect::*clear)())
{
    connect(AddButton(row, "-clear", "Clear"), &VorskButton::mouseClicked, this, clear);
}

VorskStretchableButton* ChannelSelect::AddButton(int row, const QString& suffix, const QString& text)
{
    auto* button = new VorskStretchableButton(this, ButtonSlices("normal", row, suffix));
    button->SetHoverImages(ButtonSlices("hover", row, suffix));
    button->SetDownImages(ButtonSlices("down", row, suffix));
    button->SetFont("Roboto Medium", 12);
    button->SetTextColor(kButtonTextColor);
    button->SetHoverTextColor(kButtonTextColor);
    button->SetText(text);
    AddDivider(row);
    mRows[row]->addWidget(button, 1);
    mButtons.push_back(button);
    return button;
}

void ChannelSelect::AddDivider(int row)
{
    mRows[row]->addWidget(new PixmapWidget(PicturePath("normal", row, "divider")));
}

std::optional<int> ChannelSelect::FindButtonAt(QPoint point) const
{
    for (int index = 0; index < std::ssize(mButtons); ++index) {
        if (GlobalRect(*mButtons[index]).contains(point))
            return index;
    }
    return std::nullopt;
}

void ChannelSelect::ShowStates()
{
    for (int index = 0; index < std::ssize(mButtons); ++index)
        mButtons[index]->SetSelected(index < GetChannelCount() && mSelected[index]);
}

void ChannelSelect::ShowStatesAndReport()
{
    ShowStates();
    emit ConfigChanged();
}

void ChannelSelect::itemClickedSLot(int index)
{
    mSelected[index] = !mSelected[index];
    ShowStatesAndReport();
}

void ChannelSelect::ClearDigital()
{
    std::fill(mSelected.begin(), mSelected.begin() + mDigitalCount, false);
    ShowStatesAndReport();
}

void ChannelSelect::ClearAnalog()
{
    std::fill(mSelected.begin() + mDigitalCount, mSelected.end(), false);
    ShowStatesAndReport();
}
