#include "ui/dialogs/device_setup/ProductSelector.h"

#include "support/widgets/WidgetTest.h"
#include "ui/dialogs/device_setup/LedPopover.h"
#include "ui/dialogs/device_setup/ProductButton.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QTest>

namespace {

using ProductSelectorTest = WidgetTest;

// The names of the devices in sight, in the order of the alphabet.
QString InSight(const ProductSelector& selector)
{
    QStringList names;
    for (const ProductButton* button : selector.findChildren<ProductButton*>()) {
        if (button->isVisible() && selector.rect().contains(button->geometry()))
            names << button->GetName();
    }
    names.sort();
    return names.join("");
}

} // namespace

TEST_F(ProductSelectorTest, ShowsFourDevicesAtATimeAndTheLedButtonOnlyWhereThereIsAnLed)
{
    ProductSelector selector;
    for (int index = 0; index < 6; ++index)
        selector.AddDevice({1u + index, index == 0 ? DeviceType::Vorsk : DeviceType::Vorsk16},
                           QString("Demo %1").arg(index), true);
    selector.SetSelectedDevice({6, DeviceType::Vorsk16});
    selector.resize(606, selector.height());
    ShowAndActivate(selector);

    const QWidget& ledButton = *selector.findChild<QWidget*>("device-settings");
    EXPECT_EQ(InSight(selector), "2345");
    EXPECT_TRUE(ledButton.isVisible());

    const std::pair<const char*, const char*> steps[] = {{"right-button", "2345"},
                                                         {"left-button", "1234"},
                                                         {"left-button", "0123"},
                                                         {"left-button", "0123"},
                                                         {"right-button", "1234"}};
    for (const auto& step : steps) {
        Click(*selector.findChild<QWidget*>(step.first));
        ASSERT_TRUE(QTest::qWaitFor([&] { return InSight(selector) == step.second; }, 60'000)) << step.second;
    }
    EXPECT_FALSE(ledButton.isVisible()) << "its device is out of sight";

    selector.SetSelectedDevice({1, DeviceType::Vorsk});
    EXPECT_FALSE(ledButton.isVisible());
}

TEST_F(ProductSelectorTest, TheLedPopoverReportsOneColourAndCloses)
{
    QWidget anchor;
    ShowAndActivate(anchor);
    for (const auto& [choice, expected] : {std::pair{"Orange", "255 165 0"}, {"Pink", "255 20 147"}, {"Custom", "?"}}) {
        auto* popover = new LedPopover(&anchor, true);
        QString heard;
        QObject::connect(popover, &LedPopover::LedColorChanged, [&](int red, int green, int blue) {
            heard += QString("%1 %2 %3").arg(red).arg(green).arg(blue);
        });
        QObject::connect(popover, &LedPopover::SetCustomColor, [&] { heard += "?"; });
        ShowAndActivate(*popover);

        const auto buttons = popover->findChildren<VorskStretchableButton*>();
        Click(**std::ranges::find(buttons, QString(choice), &VorskStretchableButton::GetText));
        EXPECT_EQ(heard, expected);
        EXPECT_EQ(anchor.findChild<LedPopover*>(), nullptr);
    }
}
