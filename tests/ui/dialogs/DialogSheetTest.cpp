#include "art/Palette.h"
#include "support/widgets/WidgetSheet.h"
#include "ui/dialogs/TooltipComboBox.h"
#include "ui/dialogs/VorskDialog.h"
#include "ui/widgets/StylablePushButton.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBoxLayout>
#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QTest>

namespace {

class SettingsDialog : public VorskDialog {
public:
    SettingsDialog() : VorskDialog(true)
    {
        SetTitle("Async Serial <Settings>");
        SetWidth(320);
        auto* layout = new QVBoxLayout(ContentWidget());
        layout->setContentsMargins(20, 15, 20, 15);
        auto* form = new QFormLayout;
        auto* channel = new TooltipComboBox;
        channel->addItem("Channel 0 - <b>RX</b>", 0);
        channel->addItem("Channel 1", 1);
        form->addRow("Input channel", channel);
        form->addRow("Bit rate (Bits/s)", new QLineEdit("115200"));
        auto* inverted = new QCheckBox("Inverted (RS-232)");
        inverted->setEnabled(false);
        form->addRow("", inverted);
        layout->addLayout(form);
        auto* buttons = new QHBoxLayout;
        buttons->addStretch();
        auto* save = new StylablePushButton("Save");
        save->setDefault(true);
        buttons->addWidget(save);
        buttons->addWidget(new StylablePushButton("Cancel"));
        layout->addLayout(buttons);
    }
};

using DialogSheetTest = WidgetTest;

TEST_F(DialogSheetTest, DialogsAndTheirControlsShowEachStateDifferently)
{
    WidgetSheet sheet;
    std::vector<std::unique_ptr<QDialog>> dialogs;
    const auto open = [&](QWidget&) -> QWidget* {
        QDialog& dialog = *dialogs.emplace_back(std::make_unique<SettingsDialog>());
        ShowAndActivate(dialog);
        return &dialog;
    };
    sheet.AddRow<QWidget>("Dialog", Palette::Panel, 0, [](QWidget* parent) { return new QWidget(parent); },
                          {{"open", open}, {"a field under the mouse", [&](QWidget& anchor) {
                                                QWidget* dialog = open(anchor);
                                                MoveMouse(*dialog->findChild<QLineEdit*>());
                                                return dialog;
                                            }}});

    const auto box = [](QWidget* parent) {
        auto* box = new TooltipComboBox(parent);
        for (const auto& [text, value] : {std::pair{"Hexadecimal", 16}, {"Decimal", 10}, {"ASCII <text>", 0}})
            box->addItem(text, value);
        box->SetItemToolTip("Each byte as two hexadecimal digits", 0);
        box->SetItemToolTip("Printable bytes as <b>characters</b>", 2);
        return box;
    };
    sheet.AddRow<TooltipComboBox>("Tool-tip combo box", Palette::Chrome, 160, box,
                                  {{"normal", {}},
                                   {"hover", Hover},
                                   {"focus", Focus},
                                   {"disabled", Disable},
                                   {"open",
                                    [](QWidget& widget) {
                                        auto& box = static_cast<TooltipComboBox&>(widget);
                                        box.showPopup();
                                        QTest::keyClick(box.view(), Qt::Key_Down);
                                        QTest::keyClick(box.view(), Qt::Key_Down);
                                        return box.view()->window();
                                    }},
                                   {"tip of the highlighted item", [](QWidget& widget) -> QWidget* {
                                        auto& box = static_cast<TooltipComboBox&>(widget);
                                        box.showPopup();
                                        Settle(); // the list takes the keyboard
                                        QTest::keyClick(box.view(), Qt::Key_Down);
                                        QTest::keyClick(box.view(), Qt::Key_Down);
                                        for (QWidget* window : QApplication::topLevelWidgets()) {
                                            if (window->inherits("QTipLabel") && window->isVisible())
                                                return window;
                                        }
                                        return nullptr;
                                    }}});

    sheet.CheckAndKeep("dialogs");
}

} // namespace
