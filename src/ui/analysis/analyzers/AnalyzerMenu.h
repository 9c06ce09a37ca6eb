#pragma once

#include "core/analyzers/AnalyzerExportOption.h"
#include "ui/widgets/MenuPopover.h"

#include <vorsk/DisplayBase.h>

#include <optional>
#include <vector>

// The menu of an analyzer's entry.
class AnalyzerMenu : public MenuPopover {
    Q_OBJECT

public:
    // The analyzer's own base, or nothing for the one of the global settings.
    using Radix = std::optional<DisplayBase>;

    AnalyzerMenu(QWidget* anchor, const std::vector<AnalyzerExportOption>& exportOptions, Radix radix);

signals:
    void EditSignal();
    void ExportActionSignal(const AnalyzerExportOption& option);
    void RerunSignal();
    void RadixSignal(AnalyzerMenu::Radix radix);
    void RemoveSignal();

private:
    void AddRadixChoice(Radix current);
};
