#include "support/widgets/WidgetSheet.h"
#include "art/Palette.h"
#include "ui/widgets/DialogTitlebar.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/NoticeStrip.h"
#include "ui/widgets/SegmentedControl.h"
#include "ui/widgets/StylablePushButton.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskComboBox.h"
#include "ui/widgets/VorskComboBoxPopup.h"
#include "ui/widgets/VorskProgressBar.h"
#include "ui/widgets/VorskStretchableButton.h"
#include "ui/widgets/VorskStylableButton.h"
#include "ui/widgets/VorskStylableLabel.h"
#include "ui/widgets/VorskStylableTextbox.h"
#include "ui/widgets/VorskTitleBar.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>

namespace {

using WidgetSheetTest = WidgetTest;

TEST_F(WidgetSheetTest, EveryWidgetShowsEachOfItsStatesDifferently)
{
    WidgetSheet sheet;
    const WidgetSheet::States pointer = {{"normal", {}}, {"hover", Hover}, {"down", Press}, {"disabled", Disable}};

    sheet.AddRow<VorskBitmapButton>(
        "Bitmap button", Palette::Chrome, 0,
        [](QWidget* parent) {
            return new VorskBitmapButton(parent, "buttons/options2/disabled.png", "buttons/options2/normal.png",
                                         "buttons/options2/over.png", "buttons/options2/down.png");
        },
        pointer);

    auto menuRow = [](QWidget* parent) {
        auto* button = Popover::CreateActionButton("Export Data");
        button->setParent(parent);
        button->SetIcon("menu_action/check.png");
        button->SetIconFollowsTextColor(true);
        return button;
    };
    // A row is drawn down as it is drawn under the mouse.
    sheet.AddRow<VorskStretchableButton>("Menu row", Palette::Paper, 160, menuRow,
                                         {{"normal", {}}, {"hover", Hover}, {"disabled", Disable}});

    const auto stylableSlices = [](const QString& state) {
        const QString stem = "annotations_stack/timing_marker/" + state;
        return SlicePaths{stem + "_left.png", stem + "_middle.png", stem + "_right.png"};
    };
    sheet.AddRow<VorskStylableButton>("Stylable button", Palette::Well, 18,
                                      [&](QWidget* parent) {
                                          auto* button = new VorskStylableButton(parent, stylableSlices("normal"));
                                          button->SetHoverImages(stylableSlices("over"));
                                          button->SetDownImages(stylableSlices("down"));
                                          button->SetFont("Roboto Medium", 12);
                                          button->SetTextColor(Palette::OnDark);
                                          button->SetLabelText("T1");
                                          return button;
                                      },
                                      {{"normal", {}}, {"hover", Hover}, {"down", Press}});

    auto withFocus = pointer;
    withFocus.emplace_back("focus", Focus);
    sheet.AddRow<StylablePushButton>(
        "Push button", Palette::Chrome, 0, [](QWidget* parent) { return new StylablePushButton("Save", parent); },
        withFocus);

    sheet.AddRow<SegmentedControl>("Segmented control", Palette::Paper, 0,
                                   [](QWidget* parent) {
                                       auto* control = new SegmentedControl(parent, true);
                                       control->addItem("Label", false);
                                       for (const char* text : {"1x", "2x", "4x"})
                                           control->addItem(text);
                                       control->setCurrentIndex(1);
                                       return control;
                                   },
                                   {{"first chosen", {}},
                                    {"hover",
                                     [](QWidget& widget) {
                                         Hover(*widget.findChildren<VorskStretchableButton*>().back());
                                         return &widget;
                                     }},
                                    {"down",
                                     [](QWidget& widget) {
                                         PressMouse(*widget.findChildren<VorskStretchableButton*>().back());
                                         return &widget;
                                     }},
                                    {"none chosen",
                                     [](QWidget& widget) {
                                         static_cast<SegmentedControl&>(widget).setCurrentIndex(-1);
                                         return &widget;
                                     }},
                                    {"disabled", Disable}});

    sheet.AddRow<VorskStylableLabel>("Stylable label", Palette::Panel, 0,
                                     [](QWidget* parent) {
                                         auto* label = new VorskStylableLabel("<i>SDA</i> & SCL", parent);
                                         label->SetFont("Roboto Medium", 12);
                                         label->SetTextColor(Palette::OnDarkMuted);
                                         return label;
                                     },
                                     {{"normal", {}}, {"elided", [](QWidget& widget) {
                                                           static_cast<VorskStylableLabel&>(widget).SetElidedText(
                                                               "A long channel name", Qt::ElideRight, 60);
                                                           return &widget;
                                                       }}});

    sheet.AddRow<NoticeStrip>("Notice strip", Palette::Panel, 480,
                              [](QWidget* parent) {
                                  auto* notice = new NoticeStrip(parent);
                                  notice->Show("Could not save \"<b>settings.xml</b>\" (No space left).");
                                  return notice;
                              },
                              {{"normal", {}}, {"button under mouse", [](QWidget& notice) {
                                                    MoveMouse(*notice.findChild<QPushButton*>());
                                                    return &notice;
                                                }}});

    sheet.AddRow<VorskStylableTextbox>("Stylable text box", Palette::Paper, 0,
                                       [](QWidget* parent) {
                                           auto* box = new VorskStylableTextbox(
                                               "start-popover/textbox_background/normal.png",
                                               "start-popover/textbox_background/over.png",
                                               "start-popover/textbox_background/down.png", "", parent);
                                           box->SetFont("Roboto Regular", 16);
                                           box->setText("12.5");
                                           return box;
                                       },
                                       {{"normal", {}}, {"hover", Hover}, {"focus", Focus}, {"disabled", Disable}});

    sheet.AddRow<VorskProgressBar>("Progress bar", Palette::Chrome, 200,
                                   [](QWidget* parent) {
                                       auto* bar = new VorskProgressBar(parent);
                                       bar->setValue(0);
                                       return bar;
                                   },
                                   {{"empty", {}},
                                    {"half",
                                     [](QWidget& widget) {
                                         static_cast<VorskProgressBar&>(widget).setValue(50);
                                         return &widget;
                                     }},
                                    {"full",
                                     [](QWidget& widget) {
                                         static_cast<VorskProgressBar&>(widget).setValue(100);
                                         return &widget;
                                     }},
                                    {"disabled", [](QWidget& widget) {
                                         static_cast<VorskProgressBar&>(widget).setValue(50);
                                         return Disable(widget);
                                     }}});

    sheet.AddRow<EditableLabel>("Editable label", Palette::Panel, 120,
                                [](QWidget* parent) {
                                    auto* label = new EditableLabel(parent);
                                    label->setText("Clock <b>");
                                    label->SetTextColor(Palette::OnDarkMuted);
                                    return label;
                                },
                                {{"normal", {}},
                                 {"too long",
                                  [](QWidget& widget) {
                                      static_cast<EditableLabel&>(widget).setText("A channel name that does not fit");
                                      return &widget;
                                  }},
                                 {"editing", [](QWidget& widget) {
                                      static_cast<EditableLabel&>(widget).StartEditing();
                                      return &widget;
                                  }}});

    const auto comboBox = [](bool shifted) {
        return [shifted](QWidget* parent) {
            auto* box = new VorskComboBox(parent, shifted);
            for (const char* unit : {"ms", "μs", "ns"})
                box->addItem(unit);
            return box;
        };
    };
    sheet.AddRow<VorskComboBox>("Combo box", Palette::Paper, 0, comboBox(false),
                                {{"normal", {}}, {"hover", Hover}, {"open", [](QWidget& widget) {
                                                                        Click(widget);
                                                                        return static_cast<QWidget*>(
                                                                            widget.findChild<VorskComboBoxPopup*>());
                                                                    }}});
    sheet.AddRow<VorskComboBox>("Combo box, shifted", Palette::Paper, 0, comboBox(true),
                                {{"normal", {}}, {"hover", Hover}});

    const auto menuPopover = [](QWidget* parent) {
        auto* anchor = new QWidget(parent);
        anchor->setFixedSize(20, 20);
        auto* menu = new MenuPopover(anchor, PinSide::Right);
        menu->AddLabel("Channel <1>");
        auto* checked = new QAction("Show Grid", menu);
        checked->setCheckable(true);
        checked->setChecked(true);
        menu->AddAction(checked);
        menu->AddAction(new QAction("Rename", menu));
        auto* off = new QAction("Not Now", menu);
        off->setEnabled(false);
        menu->AddAction(off);
        menu->AddSeparator();
        QList<QAction*> sizes;
        for (const char* text : {"1x", "2x", "4x"}) {
            auto* size = sizes.emplace_back(new QAction(text, menu));
            size->setCheckable(true);
        }
        sizes.front()->setChecked(true);
        menu->AddSegmentedControl(sizes, "Size", 40);
        menu->AddShowMoreGroup({new QAction("Async Serial", menu), new QAction("SPI", menu)}, "More Analyzers");
        return anchor;
    };
    const auto menuOf = [](QWidget& anchor) { return anchor.findChild<MenuPopover*>(); };
    sheet.AddRow<QWidget>("Menu pop-over", Palette::Chrome, 0, menuPopover,
                          {{"closed group",
                            [&](QWidget& anchor) {
                                menuOf(anchor)->show();
                                return menuOf(anchor);
                            }},
                           {"checked row under mouse",
                            [&](QWidget& anchor) {
                                menuOf(anchor)->show();
                                Settle();
                                for (auto* row : menuOf(anchor)->findChildren<VorskStretchableButton*>()) {
                                    if (row->GetText() == "Show Grid")
                                        MoveMouse(*row);
                                }
                                return menuOf(anchor);
                            }},
                           {"open group", [&](QWidget& anchor) {
                                menuOf(anchor)->show();
                                Settle();
                                for (auto* row : menuOf(anchor)->findChildren<VorskStretchableButton*>()) {
                                    if (row->GetText() == "More Analyzers") {
                                        Click(*row);
                                        break;
                                    }
                                }
                                return menuOf(anchor);
                            }}});

    sheet.AddRow<VorskTitleBar>("Main title bar", Palette::Panel, 600,
                                [](QWidget* parent) {
                                    auto* bar = new VorskTitleBar(parent);
                                    bar->SetTitle("Vorsk - <b>capture</b>");
                                    return bar;
                                },
                                {{"normal", {}},
                                 {"options under mouse",
                                  [](QWidget& bar) {
                                      MoveMouse(*static_cast<VorskTitleBar&>(bar).GetOptionsButton());
                                      return &bar;
                                  }},
                                 {"close under mouse", [](QWidget& bar) {
                                      MoveMouse(*bar.findChild<QWidget*>("close"));
                                      return &bar;
                                  }}});

    sheet.AddRow<QWidget>("Dialog title bar", Palette::Chrome, 360,
                          [](QWidget* parent) {
                              auto* dialog = new QWidget(parent);
                              auto* layout = new QVBoxLayout(dialog);
                              layout->setContentsMargins({});
                              auto* title = new DialogTitlebar(dialog);
                              title->SetTitle("Export <Data>");
                              layout->addWidget(title);
                              layout->addStretch();
                              return dialog;
                          },
                          {{"normal", {}}});

    sheet.AddRow<QWidget>("Qt controls", Palette::Chrome, 0,
                          [](QWidget* parent) {
                              auto* panel = new QWidget(parent);
                              auto* layout = new QHBoxLayout(panel);
                              auto* field = new QLineEdit("0.25 ms");
                              layout->addWidget(field);
                              auto* check = new QCheckBox("Glitch filter");
                              check->setChecked(true);
                              layout->addWidget(check);
                              layout->addWidget(new QCheckBox("Inverted"));
                              auto* radio = new QRadioButton("Rising");
                              radio->setChecked(true);
                              layout->addWidget(radio);
                              layout->addWidget(new QRadioButton("Falling"));
                              auto* combo = new QComboBox;
                              combo->addItems({"Hexadecimal", "Decimal"});
                              layout->addWidget(combo);
                              auto* spin = new QSpinBox;
                              spin->setValue(8);
                              layout->addWidget(spin);
                              return panel;
                          },
                          {{"normal", {}},
                           {"focus",
                            [](QWidget& panel) {
                                panel.findChild<QLineEdit*>()->setFocus();
                                return &panel;
                            }},
                           {"disabled", Disable}});

    sheet.CheckAndKeep("widgets");
}

} // namespace
