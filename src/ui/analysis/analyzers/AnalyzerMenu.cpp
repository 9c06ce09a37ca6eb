#include "ui/analysis/analyzers/AnalyzerMenu.h"

#include "ui/widgets/ButtonMenu.h"

#include <QAction>
#include <QActionGroup>

#include <utility>

AnalyzerMenu::AnalyzerMenu(QWidget* anchor, const std::vector<AnalyzerExportOption>& exportOptions, Radix radix)
    : MenuPopover(anchor)
{
    AddMenuCommand(*this, "Edit Settings", [this] { emit EditSignal(); });
    AddSeparator();

    for (const AnalyzerExportOption& option : exportOptions)
        AddMenuCommand(*this, QString::fromStdString(option.mName),
                       [this, option] { emit ExportActionSignal(option); });
    if (!exportOptions.empty())
        AddSeparator();

    AddMenuCommand(*this, "Re-run starting at marker T1", [this] { emit RerunSignal(); });
    AddRadixChoice(radix);
    AddSeparator();
    AddMenuCommand(*this, "Remove Analyzer", [this] { emit RemoveSignal(); });
}

void AnalyzerMenu::AddRadixChoice(Radix current)
{
    const std::pair<const char*, Radix> choices[] = {
        {"Global settings", std::nullopt}, {"Ascii", DisplayBase::Ascii}, {"Ascii & Hex", DisplayBase::AsciiHex},
        {"Bin", DisplayBase::Binary},      {"Dec", DisplayBase::Decimal}, {"Hex", DisplayBase::Hexadecimal}};

    auto* group = new QActionGroup(this);
    for (const auto& [text, radix] : choices) {
        QAction* action = group->addAction(text);
        action->setCheckable(true);
        action->setChecked(radix == current);
        connect(action, &QAction::triggered, this, [this, radix = radix] { emit RadixSignal(radix); });
    }
    AddLabel("Display Radix");
    AddSegmentedControl(group->actions());
}
