#include "art/Palette.h"
#include "support/widgets/WidgetTest.h"
#include "ui/widgets/DialogTitlebar.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/LayoutStylingWidget.h"
#include "ui/widgets/MenuPopover.h"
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
#include <QGuiApplication>
#include <QLineEdit>
#include <QPainter>
#include <QRadioButton>
#include <QSpinBox>

#include <functional>

// Every widget of the kit in each of its states, side by side on one sheet, so that the whole look can be judged at
// once. Set VORSK_WIDGET_SHEET to a file name to keep the sheet as a PNG.
namespace {

constexpr int kGap = 10;
constexpr int kNameWidth = 150;

struct Cell {
    QString state;
    QImage look;
};

using States = std::vector<std::pair<QString, std::function<QWidget*(QWidget&)>>>;

struct Row {
    QString name;
    QColor ground;
    std::vector<Cell> cells;
};

class WidgetSheetTest : public WidgetTest {
protected:
    WidgetSheetTest()
    {
        mWindow.setObjectName("VorskWindow");
        mWindow.setGeometry(100, 100, 700, 300);
        mWindow.setFocusPolicy(Qt::StrongFocus);
        ShowAndActivate(mWindow);
    }

    // Makes a fresh widget for each state, so that no state leaks into the next, and takes its picture in it.
    template <typename Widget>
    void AddRow(const QString& name, QColor ground, int width, const std::function<Widget*(QWidget*)>& make,
                const States& states)
    {
        Row& row = mRows.emplace_back(Row{name, ground, {}});
        for (const auto& [state, enter] : states) {
            QWidget host(&mWindow);
            host.setGeometry(0, 0, mWindow.width(), mWindow.height());
            host.setAutoFillBackground(true);
            QPalette palette = host.palette();
            palette.setColor(QPalette::Window, ground);
            host.setPalette(palette);
            auto* layout = new QVBoxLayout(&host);
            layout->setContentsMargins(kGap, kGap, kGap, kGap);
            Widget* widget = make(&host);
            if (width > 0)
                widget->setFixedWidth(width);
            layout->addWidget(widget, 0, Qt::AlignLeft | Qt::AlignTop);
            layout->addStretch();
            host.show();
            ShowAndActivate(mWindow); // a closed pop-over may have taken the keyboard with it
            mWindow.setFocus();
            Settle();
            QWidget* shown = enter ? enter(*widget) : widget;
            Settle();
            const QRect around = widget->geometry().adjusted(-kGap / 2, -kGap / 2, kGap / 2, kGap / 2);
            row.cells.push_back({state, shown == widget ? host.grab(around).toImage() : Snapshot(*shown)});
            const QPoint corner(mWindow.width() - 1, mWindow.height() - 1);
            MoveMouse(mWindow, corner);
            if (QGuiApplication::mouseButtons() != Qt::NoButton)
                ReleaseMouse(mWindow, corner);
            Settle();
        }
    }

    QImage Compose() const
    {
        int width = 0;
        int height = kGap;
        for (const Row& row : mRows) {
            int rowWidth = kNameWidth;
            int rowHeight = 0;
            for (const Cell& cell : row.cells) {
                const QSize size = cell.look.deviceIndependentSize().toSize();
                rowWidth += std::max(size.width(), 60) + 2 * kGap;
                rowHeight = std::max(rowHeight, size.height());
            }
            width = std::max(width, rowWidth);
            height += rowHeight + 3 * kGap + 14;
        }
        QImage sheet(width, height, QImage::Format_ARGB32_Premultiplied);
        sheet.fill(Palette::Chrome);
        QPainter painter(&sheet);
        painter.setFont(QFont("Roboto", 9));
        int y = kGap;
        for (const Row& row : mRows) {
            int rowHeight = 0;
            for (const Cell& cell : row.cells)
                rowHeight = std::max(rowHeight, cell.look.deviceIndependentSize().toSize().height());
            painter.setPen(Palette::OnLightStrong);
            painter.drawText(QRect(kGap, y + 14, kNameWidth - kGap, rowHeight + kGap), Qt::AlignLeft | Qt::TextWordWrap,
                             row.name);
            int x = kNameWidth;
            for (const Cell& cell : row.cells) {
                const QSize size = cell.look.deviceIndependentSize().toSize();
                const int cellWidth = std::max(size.width(), 60) + kGap;
                painter.setPen(Palette::OnLight);
                painter.drawText(x, y + 10, cell.state);
                painter.fillRect(QRect(x, y + 14, cellWidth, rowHeight + kGap), row.ground);
                painter.drawImage(QPoint(x + kGap / 2, y + 14 + kGap / 2), cell.look);
                x += cellWidth + kGap;
            }
            y += rowHeight + 3 * kGap + 14;
        }
        return sheet;
    }

    QWidget mWindow;
    std::vector<Row> mRows;
};

QWidget* Hover(QWidget& widget)
{
    MoveMouse(widget);
    return &widget;
}

QWidget* Press(QWidget& widget)
{
    PressMouse(widget);
    return &widget;
}

QWidget* Disable(QWidget& widget)
{
    widget.setEnabled(false);
    return &widget;
}

QWidget* Focus(QWidget& widget)
{
    widget.setFocus();
    return &widget;
}

bool Blank(const QImage& image)
{
    const QImage plain = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            if (plain.pixel(x, y) != plain.pixel(0, 0))
                return false;
        }
    }
    return true;
}

TEST_F(WidgetSheetTest, EveryWidgetShowsEachOfItsStatesDifferently)
{
    const States pointer = {{"normal", {}}, {"hover", Hover}, {"down", Press}, {"disabled", Disable}};

    AddRow<VorskBitmapButton>(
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
    AddRow<VorskStretchableButton>("Menu row", Palette::Paper, 160, menuRow,
                                   {{"normal", {}}, {"hover", Hover}, {"disabled", Disable}});

    const auto stylableSlices = [](const QString& state) {
        const QString stem = "annotations_stack/timing_marker/" + state;
        return SlicePaths{stem + "_left.png", stem + "_middle.png", stem + "_right.png"};
    };
    AddRow<VorskStylableButton>("Stylable button", Palette::Well, 18,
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
    AddRow<StylablePushButton>(
        "Push button", Palette::Chrome, 0, [](QWidget* parent) { return new StylablePushButton("Save", parent); },
        withFocus);

    AddRow<SegmentedControl>("Segmented control", Palette::Paper, 0,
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

    AddRow<VorskStylableLabel>("Stylable label", Palette::Panel, 0,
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

    AddRow<VorskStylableTextbox>("Stylable text box", Palette::Paper, 0,
                                 [](QWidget* parent) {
                                     auto* box = new VorskStylableTextbox("start-popover/textbox_background/normal.png",
                                                                          "start-popover/textbox_background/over.png",
                                                                          "start-popover/textbox_background/down.png",
                                                                          "", parent);
                                     box->SetFont("Roboto Regular", 16);
                                     box->setText("12.5");
                                     return box;
                                 },
                                 {{"normal", {}}, {"hover", Hover}, {"focus", Focus}, {"disabled", Disable}});

    AddRow<VorskProgressBar>("Progress bar", Palette::Chrome, 200,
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

    AddRow<EditableLabel>("Editable label", Palette::Panel, 120,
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
    AddRow<VorskComboBox>("Combo box", Palette::Paper, 0, comboBox(false),
                          {{"normal", {}}, {"hover", Hover}, {"open", [](QWidget& widget) {
                                                                  Click(widget);
                                                                  return static_cast<QWidget*>(
                                                                      widget.findChild<VorskComboBoxPopup*>());
                                                              }}});
    AddRow<VorskComboBox>("Combo box, shifted", Palette::Paper, 0, comboBox(true), {{"normal", {}}, {"hover", Hover}});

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
    AddRow<QWidget>("Menu pop-over", Palette::Chrome, 0, menuPopover,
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

    AddRow<VorskTitleBar>("Main title bar", Palette::Panel, 600,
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

    AddRow<QWidget>("Dialog title bar", Palette::Chrome, 360,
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

    AddRow<QWidget>("Qt controls", Palette::Chrome, 0,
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

    for (const Row& row : mRows) {
        for (const Cell& cell : row.cells) {
            SCOPED_TRACE((row.name + ", " + cell.state).toStdString());
            EXPECT_FALSE(Blank(cell.look));
            for (const Cell& other : row.cells)
                EXPECT_TRUE(&other == &cell || other.look != cell.look) << other.state.toStdString();
        }
    }
    const QImage sheet = Compose();
    if (const QByteArray path = qgetenv("VORSK_WIDGET_SHEET"); !path.isEmpty()) {
        EXPECT_TRUE(sheet.save(QString::fromLocal8Bit(path)));
    }
}

} // namespace
