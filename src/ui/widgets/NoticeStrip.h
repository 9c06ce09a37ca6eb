#pragma once

#include <QFrame>

class QLabel;

// A strip across a window that tells something which the user should know but need not answer: it takes no focus,
// blocks nothing, and goes when its button is clicked. Hidden until Show.
class NoticeStrip : public QFrame {
    Q_OBJECT

public:
    explicit NoticeStrip(QWidget* parent = nullptr);

    // The text is shown as plain text, and can be selected and copied.
    void Show(const QString& text);
    QString GetText() const;

private:
    QLabel* mText = nullptr;
};
