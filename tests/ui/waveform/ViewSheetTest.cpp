#include "art/Palette.h"
#include "core/session/Session.h"
#include "foundation/settings/TriggerSettings.h"
#include "support/waveform/ViewTest.h"
#include "support/widgets/WidgetSheet.h"
#include "ui/waveform/graph/DigitalGraph.h"
#include "ui/waveform/label/ChannelLabel.h"
#include "ui/waveform/label/ChannelSettingsPopover.h"
#include "ui/waveform/label/TriggerPopover.h"
#include "ui/waveform/ruler/TimingDisplay.h"
#include "ui/waveform/sidebar/Sidebar.h"
#include "ui/waveform/sidebar/SidebarFolder.h"
#include "ui/waveform/tabs/StandardTab.h"
#include "ui/waveform/tabs/TabBar.h"
#include "ui/waveform/view/VorskScrollbar.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/VorskBitmapButton.h"

using Brelix::FixedPoint;

namespace {

using ViewSheetTest = ViewTest;

constexpr int kWidth = 400;

TEST_F(ViewSheetTest, EveryPartOfTheViewShowsEachOfItsStatesDifferently)
{
    // A quiet channel, a busy one and one that is not connected.
    std::vector<std::uint64_t> busy;
    for (std::uint64_t sample = 1000; sample < 2500; sample += 4)
        busy.push_back(sample);
    mGraphWidth = kWidth;
    const auto session = Show(
        {.mSampleCount = 10'000, .mSignals = {{0, {500, 900, 1700, 2000, 3100}}, {1, busy}, {}}, .mTriggerSample = 900},
        FixedPoint(10), FixedPoint(0));
    WidgetSheet sheet;

    const auto row = [&](std::uint32_t channel) {
        return [&, channel](QWidget* parent) {
            auto* graph = new DigitalGraph(parent, mCore.Ch(channel), session, &mView, &mCore.mApi);
            graph->setFixedHeight(55);
            graph->ViewStateChanged();
            return graph;
        };
    };
    const WidgetSheet::States edgeButtons = {{"normal", {}}, {"next edge under the mouse", [](QWidget& row) {
                                                                  MoveMouse(row, QPoint(row.width() - 12, 30));
                                                                  return &row;
                                                              }}};
    sheet.AddRow<DigitalGraph>("Row, quiet", Palette::Graph, kWidth, row(0), edgeButtons);
    sheet.AddRow<DigitalGraph>("Row, busy", Palette::Graph, kWidth, row(1), edgeButtons);

    const auto label = [&](std::uint32_t channel) {
        return [&, channel](QWidget* parent) {
            auto* label = new ChannelLabel(session, mCore.Ch(channel), &mCore.mApi, parent);
            label->setFixedHeight(55);
            return label;
        };
    };
    const auto part = [](QWidget& widget, const char* name) { return widget.findChild<QWidget*>(name); };
    sheet.AddRow<ChannelLabel>("Channel label", Palette::Panel, 200, label(1),
                               {{"normal", {}},
                                {"under the mouse", Hover},
                                {"settings under the mouse",
                                 [&](QWidget& widget) {
                                     MoveMouse(*part(widget, "ChannelSettingsButton"));
                                     return &widget;
                                 }},
                                {"editing the name",
                                 [](QWidget& widget) {
                                     widget.findChild<EditableLabel*>()->StartEditing();
                                     return &widget;
                                 }},
                                {"trigger channel", [&](QWidget& widget) {
                                     session->GetTriggerSettings()->setTriggerChannel(mCore.Ch(1));
                                     session->GetTriggerSettings()->setTriggerType(TriggerType::RisingEdge);
                                     static_cast<ChannelLabel&>(widget).UpdateFromSession();
                                     return &widget;
                                 }}});
    session->GetTriggerSettings()->setTriggerChannel({});

    sheet.AddRow<ChannelLabel>("Label pop-overs", Palette::Panel, 200, label(0),
                               {{"channel settings",
                                 [&](QWidget& widget) -> QWidget* {
                                     Click(*part(widget, "ChannelSettingsButton"));
                                     return widget.findChild<ChannelSettingsPopover*>();
                                 }},
                                {"trigger", [&](QWidget& widget) -> QWidget* {
                                     Click(*part(widget, "ChannelTriggerButton"));
                                     return widget.findChild<TriggerPopover*>();
                                 }}});

    sheet.AddRow<TimingDisplay>("Time ruler", Palette::Graph, kWidth,
                                [&](QWidget* parent) {
                                    auto* ruler = new TimingDisplay(parent, &mView);
                                    ruler->setFixedHeight(48);
                                    ruler->SetSession(session);
                                    ruler->ViewStateChanged();
                                    return ruler;
                                },
                                {{"normal", {}}});

    const auto tabs = [](QWidget* parent) {
        auto* bar = new TabBar(parent);
        for (const std::uint32_t id : {1, 2, 3})
            bar->AddTabSlot(id, QString("Session <%1>").arg(id));
        bar->SetActiveTabSlot(2);
        return bar;
    };
    sheet.AddRow<TabBar>("Tab bar", Palette::Panel, 600, tabs,
                         {{"normal", {}}, {"a tab under the mouse", [](QWidget& bar) {
                                               MoveMouse(*bar.findChild<StandardTab*>("StandardTab1"));
                                               return &bar;
                                           }}});
    sheet.AddRow<TabBar>("Tab bar, narrow", Palette::Panel, 260, tabs, {{"normal", {}}});

    sheet.AddRow<VorskScrollbar>("Scroll bar", Palette::Panel, kWidth,
                                 [&](QWidget* parent) {
                                     auto* bar = new VorskScrollbar(parent, &mView);
                                     bar->SetSession(session);
                                     bar->ViewChanged();
                                     return bar;
                                 },
                                 {{"normal", {}},
                                  {"right button under the mouse",
                                   [](QWidget& bar) {
                                       MoveMouse(bar, QPoint(bar.width() - 8, 7));
                                       return &bar;
                                   }},
                                  {"right button down", [](QWidget& bar) {
                                       PressMouse(bar, QPoint(bar.width() - 8, 7));
                                       return &bar;
                                   }}});

    sheet.AddRow<Sidebar>("Side bar", Palette::Panel, 250,
                          [](QWidget* parent) {
                              auto* sidebar = new Sidebar(parent);
                              sidebar->setFixedHeight(200);
                              sidebar->AddFolder(new SidebarFolder(nullptr, "Analyzers <2>", true), 1);
                              sidebar->AddFolder(new SidebarFolder(nullptr, "Annotations", false), 1);
                              return sidebar;
                          },
                          {{"normal", {}}, {"a folder closed", [](QWidget& sidebar) {
                                                Click(*sidebar.findChild<QWidget*>("FolderExpander"));
                                                return &sidebar;
                                            }}});

    sheet.CheckAndKeep("view");
}

} // namespace
