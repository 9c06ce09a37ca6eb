#include "ui/dialogs/device_setup/LedPopover.h"

#include "art/Palette.h"
#include "ui/widgets/VorskStretchableButton.h"

#include <QBoxLayout>

#include <span>

namespace {

struct Choice {
    const char* text;
    const char* icon;
    // Not valid where the choice is no fixed colour.
    QColor color = {};
};

constexpr Choice kColors[] = {
    {"Red", "leds/red.png", {255, 0, 0}},         {"Blue", "leds/blue.png", {0, 0, 255}},
    {"Green", "leds/green.png", {0, 255, 0}},     {"Orange", "leds/orange.png", {255, 165, 0}},
    {"Purple", "leds/purple.png", {128, 0, 128}}, {"White", "leds/white.png", {255, 255, 255}},
    {"Pink", "leds/pink.png", {255, 20, 147}},    {"Custom", nullptr},
};

// In the order of LedBehavior.
constexpr Choice kBehaviors[] = {
    {"Off", "leds/white.png"}, {"On", "leds/green.png"}, {"Dim", "leds/green.png"}, {"Fade", "leds/green.png"}};

VorskStretchableButton* CreateButton(const Choice& choice)
{
    const QString clear = "leds/clear-background.png";
    auto* button = new VorskStretchableButton(nullptr, {clear, clear, clear});
    button->SetFont("Roboto Medium", 12);
    button->SetText(choice.text);
    button->SetTextColor(Palette::OnLight);
    button->SetHoverTextColor(Palette::Accent);
    button->SetMargin(3);
    if (choice.icon)
        button->SetIcon(choice.icon);
    return button;
}

} // namespace

LedPopover::LedPopover(QWidget* anchor, bool colorMode)
    : Popover(anchor, PinSide::Left, PinPosition::Middle), mColorMode(colorMode)
{
    setMinimumHeight(42);
    auto* row = new QHBoxLayout;
    row->setSpacing(10);
    ContentLayout()->addLayout(row);

    const auto choices = colorMode ? std::span<const Choice>(kColors) : std::span<const Choice>(kBehaviors);
    for (int index = 0; index < std::ssize(choices); ++index) {
        VorskStretchableButton* button = CreateButton(choices[index]);
        connect(button, &VorskButton::mouseClicked, this, [this, index] { LedSelectedSlot(index); });
        row->addWidget(button);
    }
}

void LedPopover::LedSelectedSlot(int index)
{
    close();
    if (!mColorMode)
        emit Vorsk16ModeChanged(index);
    else if (const QColor& color = kColors[index].color; color.isValid())
        emit LedColorChanged(color.red(), color.green(), color.blue());
    else
        emit SetCustomColor();
}
