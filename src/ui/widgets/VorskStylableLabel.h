#pragma once

#include <QLabel>

// A label that shows its text as plain text, in "Roboto Medium" at 12 pixels until told otherwise.
class VorskStylableLabel : public QLabel {
    Q_OBJECT

public:
    explicit VorskStylableLabel(QWidget* parent = nullptr);
    explicit VorskStylableLabel(const QString& text, QWidget* parent = nullptr);

    void SetFont(const QString& family, int pixelSize, QFont::Style style = QFont::StyleNormal,
                 QFont::Weight weight = QFont::Normal);
    void SetTextColor(const QColor& color);
    void SetElidedText(const QString& text, Qt::TextElideMode mode, int width);
};
