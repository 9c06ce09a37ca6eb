#include "support/app/AnnotationTest.h"

#include "support/waveform/ViewTest.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/sidebar/SidebarList.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QLabel>

#include <stdexcept>

AnnotationTest::AnnotationTest()
{
    OpenWindow();
    mSession = OpenTab({.mSampleCount = 10'000,
                        .mSignals = {{0, {100, 140, 200, 240, 300, 340, 400, 440, 500, 540}}, {0, {300}}, {}, {}}});
    Window().resize(1200, 700);
    Settle();
    SetView(1, 0);
}

QStringList AnnotationTest::Texts(const QWidget& widget)
{
    Settle();
    QStringList texts;
    for (const QLabel* label : widget.findChildren<QLabel*>()) {
        if (label->isVisible() && label->window() == widget.window())
            texts.append(label->text());
    }
    return texts;
}

QPoint AnnotationTest::At(std::int64_t sample, std::uint32_t channelIndex, int y) const
{
    return Row(channelIndex).mGraph->pos() + QPoint(ClampToScreen(View().SampleToPixel(sample)), y);
}

void AnnotationTest::Add(const QString& menuText) const
{
    Click(*Stack().findChild<QWidget*>("AddAnnotationButton"));
    Choose(menuText);
}

void AnnotationTest::Choose(const QString& menuText)
{
    Settle();
    if (const auto* menu = FindShownWindow<MenuPopover>()) {
        for (const auto* row : menu->findChildren<VorskStretchableButton*>()) {
            if (row->GetText() == menuText) {
                Click(*row);
                Settle();
                return;
            }
        }
    }
    throw std::runtime_error("No menu offers " + menuText.toStdString());
}

void AnnotationTest::PressGear(const AnnotationWidget& entry)
{
    Click(*entry.findChild<QWidget*>("gear"));
}

void AnnotationTest::PressArrow(const AnnotationWidget& entry)
{
    Click(*entry.findChild<QWidget*>("dropdown_arrow"));
}

void AnnotationTest::Jump(AnnotationWidget& entry) const
{
    Stack().findChild<SidebarList*>()->ScrollTo(&entry);
    Click(entry, QPoint(15, 15));
    FinishAnimations(View());
}

std::pair<std::int64_t, std::int64_t> AnnotationTest::VisibleRange() const
{
    std::pair<std::int64_t, std::int64_t> range;
    View().GetVisibleRange(range.first, range.second);
    return range;
}
