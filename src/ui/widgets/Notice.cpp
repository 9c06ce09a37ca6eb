#include "ui/widgets/Notice.h"

#include <QApplication>
#include <QPointer>

#include <algorithm>

namespace {

constexpr const char* kNoticeName = "Notice";
// The oldest ones go: every modal window makes the event handling of all the others slower.
constexpr int kMostNotices = 8;

QList<QPointer<QMessageBox>>& OpenNotices()
{
    static QList<QPointer<QMessageBox>> sNotices;
    sNotices.removeIf([](const QPointer<QMessageBox>& notice) { return !notice || notice->isHidden(); });
    return sNotices;
}

} // namespace

void OpenAsNotice(QMessageBox* box)
{
    for (const QPointer<QMessageBox>& notice : QList(OpenNotices())) {
        if (notice->text() == box->text())
            notice->reject();
    }
    if (OpenNotices().size() >= kMostNotices)
        OpenNotices().front()->reject();

    OpenNotices().append(box);
    box->setObjectName(kNoticeName);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(true);
    box->show();
}

void ShowPlainNotice(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text)
{
    auto* box = new QMessageBox(icon, title, text, QMessageBox::Ok, parent);
    box->setTextFormat(Qt::PlainText);
    OpenAsNotice(box);
}

bool IsInModalDialog()
{
    return std::ranges::any_of(QApplication::topLevelWidgets(), [](const QWidget* window) {
        return window->isVisible() && window->isModal() && window->objectName() != kNoticeName;
    });
}
