#pragma once

#include <QPointer>
#include <QWidget>

#include <optional>

class QLineEdit;
class VorskStylableLabel;

// A name, shown as plain text and shortened to fit, that a click turns into a line edit. Return or leaving the field
// keeps what was typed; Escape restores the old name. The parent receives every press and release as well.
class EditableLabel : public QWidget {
    Q_OBJECT

public:
    // With an object name, the label is named name + "Label" and the editor name + "LineEdit".
    explicit EditableLabel(QWidget* parent = nullptr, const QString& name = {});
    ~EditableLabel() override;

    // Emits nothing.
    void setText(const QString& text);
    const QString& GetText() const { return mText; }

    void SetReadOnly(bool readOnly) { mClickToEdit = !readOnly; }
    void SetFont(const QString& family, int pixelSize, QFont::Style style = QFont::StyleNormal,
                 QFont::Weight weight = QFont::Normal);
    void SetTextColor(const QColor& color);

    void StartEditing();
    bool IsEditing() const { return mEditor != nullptr; }

    // End an edit, keeping the typed text or dropping it. Without an edit they do nothing.
    void setDisplayModeSlot();
    void cancelEditSlot();

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // Once at the end of every edit, even one that changed nothing.
    void textChanged(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // The text is shortened anew at every change of width, so an owner has nothing to do.
    void resizeEvent(QResizeEvent* event) override;

private:
    void UpdateElidedText();
    void PlaceEditor();

    VorskStylableLabel* mLabel;
    QLineEdit* mEditor = nullptr;
    QPointer<QWidget> mFocusBeforeEditing;
    QString mText;
    std::optional<QPoint> mPressPosition;
    bool mClickToEdit = true;
};
