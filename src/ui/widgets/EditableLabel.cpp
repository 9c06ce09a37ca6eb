#include "ui/widgets/EditableLabel.h"

#include "ui/widgets/UIUtilities.h"
#include "ui/widgets/VorskStylableLabel.h"

#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>
#include <utility>

namespace {

constexpr int kLeastWidth = 20;
// However long the name, it does not push its neighbours further than this.
constexpr int kWidestHint = 200;
constexpr int kSpaceAfterText = 10;
constexpr int kEditorFrameHeight = 4;
constexpr int kLeastDragDistance = 5;

} // namespace

EditableLabel::EditableLabel(QWidget* parent, const QString& name)
    : QWidget(parent), mLabel(new VorskStylableLabel(this))
{
    setMinimumWidth(kLeastWidth);
    if (!name.isEmpty()) {
        setObjectName(name);
        mLabel->setObjectName(name + "Label");
    }
}

EditableLabel::~EditableLabel()
{
    // The editor loses the focus as it is destroyed, when there is no label left to finish the edit.
    if (mEditor)
        mEditor->removeEventFilter(this);
}

void EditableLabel::setText(const QString& text)
{
    mText = text;
    if (mEditor)
        mEditor->setText(text);
    else
        UpdateElidedText();
    updateGeometry();
}

void EditableLabel::SetFont(const QString& family, int pixelSize, QFont::Style style, QFont::Weight weight)
{
    mLabel->SetFont(family, pixelSize, style, weight);
    UpdateElidedText();
    updateGeometry();
}

void EditableLabel::SetTextColor(const QColor& color)
{
    mLabel->SetTextColor(color);
}

void EditableLabel::StartEditing()
{
    if (mEditor)
        return;
    mEditor = new QLineEdit(mText, this);
    if (!objectName().isEmpty())
        mEditor->setObjectName(objectName() + "LineEdit");
    mEditor->setFont(mLabel->font());
    // Selected from the end back to the start, so that the cursor and the view begin with the name's first letters.
    const int length = static_cast<int>(mEditor->text().size());
    mEditor->setSelection(length, -length);
    mEditor->installEventFilter(this);
    PlaceEditor();

    mLabel->hide();
    mEditor->show();
    mFocusBeforeEditing = window()->focusWidget();
    mEditor->setFocus(Qt::OtherFocusReason);
}

void EditableLabel::setDisplayModeSlot()
{
    QLineEdit* editor = std::exchange(mEditor, nullptr);
    if (!editor)
        return;
    editor->removeEventFilter(this);
    // Left to itself, Qt would hand the keyboard to whichever field comes next.
    if (editor->hasFocus() && mFocusBeforeEditing)
        mFocusBeforeEditing->setFocus(Qt::OtherFocusReason);
    editor->clearFocus();
    editor->hide();
    editor->deleteLater();

    const QString text = editor->text();
    setText(text);
    mLabel->show();
    emit textChanged(text);
}

void EditableLabel::cancelEditSlot()
{
    if (mEditor)
        mEditor->setText(mText);
    setDisplayModeSlot();
}

QSize EditableLabel::sizeHint() const
{
    const QFontMetrics metrics = mLabel->fontMetrics();
    // One more, because eliding measures in fractions of a pixel.
    const int width = metrics.horizontalAdvance(mText) + 1 + kSpaceAfterText;
    return {std::clamp(width, kLeastWidth, kWidestHint), metrics.height() + kEditorFrameHeight};
}

QSize EditableLabel::minimumSizeHint() const
{
    return {kLeastWidth, mLabel->fontMetrics().height()};
}

// The editor's own editingFinished() will not do: it stays silent when the text is unchanged.
bool EditableLabel::eventFilter(QObject*, QEvent* event)
{
    if (IsEscapeEvent(*event)) {
        event->accept(); // keeps the key from the window's shortcuts
        if (event->type() == QEvent::KeyPress)
            cancelEditSlot();
        return true;
    }
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            setDisplayModeSlot();
            return true;
        }
    }
    // The editor's context menu takes the focus too, but is part of the edit.
    if (event->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(event)->reason() != Qt::PopupFocusReason) {
        const QPointer<QLineEdit> editor = mEditor;
        setDisplayModeSlot();
        return editor.isNull(); // a slot may have deleted us
    }
    return false;
}

void EditableLabel::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        mPressPosition = event->globalPosition().toPoint();
    event->ignore();
}

void EditableLabel::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && mPressPosition) {
        const QLineF travel(*std::exchange(mPressPosition, std::nullopt), event->globalPosition().toPoint());
        if (mClickToEdit && travel.length() < kLeastDragDistance)
            StartEditing();
    }
    event->ignore();
}

void EditableLabel::resizeEvent(QResizeEvent*)
{
    mLabel->setGeometry(rect());
    UpdateElidedText();
    if (mEditor)
        PlaceEditor();
}

void EditableLabel::UpdateElidedText()
{
    mLabel->SetElidedText(mText, Qt::ElideRight, width() - kSpaceAfterText);
}

void EditableLabel::PlaceEditor()
{
    const int editorHeight = std::min(height(), sizeHint().height());
    mEditor->setGeometry(0, (height() - editorHeight) / 2, width(), editorHeight);
}
