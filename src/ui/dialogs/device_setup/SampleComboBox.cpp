#include "ui/dialogs/device_setup/SampleComboBox.h"

#include "art/Palette.h"
#include "foundation/NumberFormatting.h"
#include "ui/widgets/Picture.h"
#include "ui/widgets/UIUtilities.h"

#include <QPainter>
#include <QSignalBlocker>
#include <QStyledItemDelegate>

#include <utility>

namespace {

// In Hz; 0 where the option has no such rate.
constexpr int kDigitalRateRole = Qt::UserRole;
constexpr int kAnalogRateRole = Qt::UserRole + 1;

constexpr int kListItemHeight = 28;
constexpr int kMostListItems = 15;
constexpr QColor kUnitColor{100, 100, 100};
constexpr QColor kListLineColor{183, 183, 183};
constexpr QColor kListSelectionColor{241, 241, 241};

enum class Place { Face, List };

void DrawRate(QPainter& painter, int left, int height, const Picture& doodad, std::uint32_t rateHz)
{
    std::string unit;
    const QString number = QString::fromStdString(GetFormattedSampleRateAndUnit(rateHz, unit, true));
    doodad.Draw(painter, left + 5, (height - doodad.Height()) / 2);

    painter.setFont(MakeFont("Roboto Medium", 16));
    const QFontMetrics metrics = painter.fontMetrics();
    const int baseline = metrics.ascent() + (height - metrics.ascent()) / 2 - 2;
    const int numberLeft = left + doodad.Width() + 15;
    painter.setPen(Qt::black);
    painter.drawText(numberLeft, baseline, number);

    painter.setFont(MakeFont("Roboto Medium", 11));
    painter.setPen(kUnitColor);
    painter.drawText(numberLeft + metrics.horizontalAdvance(number) + 5, baseline, QString::fromStdString(unit));
}

void DrawSampleRateItem(QPainter& painter, QSize size, const QModelIndex& item, Place place)
{
    const std::uint32_t digitalHz = item.data(kDigitalRateRole).toUInt();
    const std::uint32_t analogHz = item.data(kAnalogRateRole).toUInt();
    if (digitalHz != 0)
        DrawRate(painter, 0, size.height(), Picture("start-popover/digital-doodad.png"), digitalHz);
    if (analogHz == 0)
        return;

    const int left = digitalHz == 0 ? 0 : size.width() / 2;
    DrawRate(painter, left, size.height(), Picture("start-popover/analog-doodad.png"), analogHz);
    if (digitalHz != 0 && place == Place::Face) {
        Picture("start-popover/combobox-divider.png").DrawScaled(painter, {left, 2, 1, size.height() - 4});
    } else if (digitalHz != 0) {
        painter.setPen(QPen(kListLineColor, 1, Qt::DotLine));
        painter.drawLine(left, 0, left, size.height() - 1);
    }
}

class ComboDeligate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {0, kListItemHeight}; }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& item) const override
    {
        const QRect& area = option.rect;
        if (option.state.testFlag(QStyle::State_Selected))
            painter->fillRect(area.adjusted(0, 1, 0, -2), kListSelectionColor);
        if (item.row() + 1 < item.model()->rowCount())
            painter->fillRect(area.left(), area.bottom(), area.width(), 1, kListLineColor);

        painter->save();
        painter->translate(area.topLeft());
        DrawSampleRateItem(*painter, area.size(), item, Place::List);
        painter->restore();
    }
};

} // namespace

SampleComboBox::SampleComboBox(QWidget* parent) : QComboBox(parent)
{
    setObjectName("UIComboBox");
    setItemDelegate(new ComboDeligate(this));
    setMaxVisibleItems(kMostListItems);
}

void SampleComboBox::SetOptions(std::vector<SampleRateOption> options, const SampleRateOption& chosen)
{
    const QSignalBlocker quiet(this);
    clear();
    mOptions = std::move(options);
    for (const SampleRateOption& option : mOptions) {
        AddSampleRate(option.DigitalSampleRateHzOrZero(), option.AnalogSampleRateHzOrZero());
        if (option == chosen)
            setCurrentIndex(count() - 1);
    }
    setEnabled(!mOptions.empty());
}

std::optional<SampleRateOption> SampleComboBox::GetShownOption() const
{
    if (currentIndex() < 0)
        return std::nullopt;
    return mOptions[currentIndex()];
}

void SampleComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    QPainter painter(this);
    if (currentIndex() >= 0) {
        DrawSampleRateItem(painter, size(), model()->index(currentIndex(), 0), Place::Face);
    } else {
        painter.setPen(Palette::DangerDown);
        painter.drawText(rect().adjusted(10, 0, 0, 0), Qt::AlignVCenter, "Too many channels for this USB port");
    }
}

void SampleComboBox::AddSampleRate(std::uint32_t digitalHz, std::uint32_t analogHz)
{
    addItem("");
    setItemData(count() - 1, digitalHz, kDigitalRateRole);
    setItemData(count() - 1, analogHz, kAnalogRateRole);
}
