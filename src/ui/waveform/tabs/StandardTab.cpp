#include "ui/waveform/tabs/StandardTab.h"

#include "art/Palette.h"
#include "foundation/VorskDebug.h"
#include "ui/widgets/EditableLabel.h"
#include "ui/widgets/PixmapWidget.h"
#include "ui/widgets/PlainText.h"
#include "ui/widgets/VorskBitmapButton.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QScreen>

#include <algorithm>
#include <utility>

namespace {
constexpr QColor kInactiveNameColor{181, 181, 181};
constexpr auto kMenuPicture = "buttons/tabs/normal.png";
constexpr auto kMenuOverPicture = "buttons/tabs/over.png";
constexpr auto kGripPicture = "tabs-win/active/grip.png";

// Where neighbouring tabs overlap, the grip and the menu button stay clear of the other tab's end.
constexpr int kLeftMargin = 14;
constexpr int kRightMargin = 12;
// The name keeps a space of its own after its text, before the menu button.
constexpr int kGripToName = 6;

QString DescribeDestination(const CopyDestination& destination)
{
    const QString name = PlainCaption(destination.mName);
    return destination.mTabId == kCaptureTabId ? "to " + name : "to tab \"" + name + "\"";
}
} // namespace

StandardTab::StandardTab(std::uint32_t tabId, QWidget* parent)
    : Tab(tabId, LoadLooks("_tab"), parent), mNameLabel(new EditableLabel(this)),
      mMenuButton(new VorskBitmapButton(this, kMenuPicture, kMenuPicture, kMenuOverPicture, kMenuOverPicture)),
      mMenu(new QMenu(this))
{
    setObjectName(QString("StandardTab%1").arg(tabId));

    mNameLabel->SetFont("Lucida Grande", 12);
    mNameLabel->SetTextColor(kInactiveNameColor);
    connect(mNameLabel, &EditableLabel::textChanged, this, &StandardTab::SetText);
    connect(mNameLabel, &EditableLabel::textChanged, this, &StandardTab::textChangedSignal);

    CreateMenu();
    CreateLayout();
}

void StandardTab::SetTabState(bool active)
{
    Tab::SetTabState(active);
    if (!active)
        mNameLabel->setDisplayModeSlot();
    mNameLabel->SetTextColor(active ? Palette::OnDarkStrong : kInactiveNameColor);
    mNameLabel->SetReadOnly(!active);
}

QString StandardTab::GetText() const
{
    return mNameLabel->GetText();
}

void StandardTab::SetText(const QString& text)
{
    mNameLabel->setText(text);
    // Captures of one set-up differ only in the end of their names, which is elided.
    setToolTip(PlainToolTip(text));
}

void StandardTab::SetLabelWidth(int width)
{
    // The label elides its text anew whenever its width changes.
    mNameLabel->setFixedWidth(std::max(width, 0));
}

void StandardTab::SetCopyDestinations(std::vector<CopyDestination> destinations)
{
    mCopyDestinations = std::move(destinations);
}

void StandardTab::HideMenuSlot()
{
    mMenu->close();
}

void StandardTab::CreateMenu()
{
    mMenu->addAction("Close", this, &StandardTab::closeSignal)->setObjectName("CloseTab");
    mMenu->addSeparator();
    QMenu* copy = mMenu->addMenu("Copy");
    mCopyMenus = {{copy->addMenu("Measurement settings"), &StandardTab::CopyMeasurementSignal},
                  {copy->addMenu("Analyzers (replace)"), &StandardTab::CopyAnalyzersSignal},
                  {copy->addMenu("Channel settings"), &StandardTab::CopyChannelsSignal},
                  {copy->addMenu("All settings"), &StandardTab::CopyAllSettingsSignal}};
    copy->addSeparator();
    copy->addAction("Trigger to Capture Tab", this, [this] { emit CopyTriggerSignal(GetTabId()); });

    connect(mMenuButton, &VorskButton::mouseDown, this, &StandardTab::MenuButtonDownSlot);
    connect(mMenu, &QMenu::aboutToHide, this, &StandardTab::MenuAboutToHideSlot);
}

void StandardTab::CreateLayout()
{
    auto* grip = new PixmapWidget(kGripPicture, this);
    VORSK_CHECK(kLeftMargin + grip->width() + kGripToName + mMenuButton->width() + kRightMargin == kWidthBesideName,
                "The parts of a tab beside its name do not match their pictures");

    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(kLeftMargin, 0, kRightMargin, 0);
    row->setSpacing(0);
    row->addWidget(grip);
    row->addSpacing(kGripToName);
    row->addWidget(mNameLabel, 1, Qt::AlignVCenter);
    row->addWidget(mMenuButton);
}

void StandardTab::FillCopyMenu(const CopyMenu& copyMenu)
{
    copyMenu.mMenu->clear();
    for (const CopyDestination& destination : mCopyDestinations) {
        if (destination.mTabId == GetTabId())
            continue;
        copyMenu.mMenu->addAction(
            DescribeDestination(destination), this,
            [this, signal = copyMenu.mSignal, id = destination.mTabId] { (this->*signal)(GetTabId(), id); });
    }
}

void StandardTab::MenuButtonDownSlot()
{
    if (!mReopenGuard.MayOpen())
        return;
    for (const CopyMenu& copyMenu : mCopyMenus)
        FillCopyMenu(copyMenu);
    mMenuButton->SetForceDown(true);

    // At the foot of the screen Qt would slide the menu under the mouse, where one more click discards the capture.
    const int menuHeight = mMenu->sizeHint().height();
    const QPoint below = mMenuButton->mapToGlobal(QPoint(0, mMenuButton->height()));
    const bool fitsBelow = below.y() + menuHeight <= screen()->availableGeometry().bottom();
    mMenu->popup(fitsBelow ? below : mMenuButton->mapToGlobal(QPoint(0, -menuHeight)));
}

void StandardTab::MenuAboutToHideSlot()
{
    mMenuButton->SetForceDown(false);
    mReopenGuard.PopupClosed();
}
