#include "support/app/MenuTest.h"

#include "ui/widgets/MenuPopover.h"
#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskStretchableButton.h"
#include "ui/widgets/VorskTitleBar.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QTimer>

#include <stdexcept>

namespace {

constexpr const char* kSchemes[] = {"http", "https", "file"};

QWidget& OptionsButton(const QWidget& window)
{
    return *window.findChild<VorskTitleBar*>()->GetOptionsButton();
}

} // namespace

Browser::Browser()
{
    for (const char* scheme : kSchemes)
        QDesktopServices::setUrlHandler(scheme, this, "Open");
}

Browser::~Browser()
{
    Remove();
}

void Browser::Remove()
{
    // The offscreen platform opens nothing.
    for (const char* scheme : kSchemes)
        QDesktopServices::unsetUrlHandler(scheme);
}

void MenuTest::OpenMenu()
{
    // The menu is built when it first opens.
    if (const auto* menu = OptionsButton(Window()).findChild<MenuPopover*>(); !menu || !menu->isVisible())
        Click(OptionsButton(Window()));
    Settle();
}

VorskStretchableButton& MenuTest::Entry(const QString& text) const
{
    for (auto* entry : OptionsButton(Window()).findChildren<VorskStretchableButton*>()) {
        if (entry->GetText().startsWith(text))
            return *entry;
    }
    throw std::runtime_error("the menu has no entry " + text.toStdString());
}

void MenuTest::Choose(const QString& text)
{
    OpenMenu();
    Click(Entry(text));
}

void CloseNextMessage(QString& text)
{
    auto* poll = new QTimer(qApp);
    QObject::connect(poll, &QTimer::timeout, poll, [poll, &text] {
        if (FindShownWindow<QMessageBox>()) {
            poll->stop();
            text = CloseNotice();
        }
    });
    poll->start(1);
}

QString CloseNotice()
{
    QMessageBox* box = FindShownWindow<QMessageBox>();
    if (!box)
        return "(no message)";
    const QString text = box->text();
    ClickButton(*box, box->button(QMessageBox::Ok)->text());
    return text;
}
