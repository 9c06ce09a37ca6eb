#pragma once

#include "support/widgets/WidgetTest.h"

#include <functional>

// Widgets in each of their states, side by side on one sheet, so that a whole look can be judged at once. Each row is
// one widget; a fresh one is made for each state, so that no state leaks into the next. The sheet is kept as
// <name>.png in the folder that VORSK_WIDGET_SHEETS names, when it is set. Make it inside a WidgetTest.
class WidgetSheet {
public:
    // Puts a fresh widget into a state and returns what shows it: the widget itself or a window that it opened.
    using States = std::vector<std::pair<QString, std::function<QWidget*(QWidget&)>>>;

    WidgetSheet();

    // On a ground of that colour; a width above 0 is fixed.
    template <typename Widget>
    void AddRow(const QString& name, QColor ground, int width, const std::function<Widget*(QWidget*)>& make,
                const States& states)
    {
        AddRowOf(
            name, ground, width, [&](QWidget* parent) -> QWidget* { return make(parent); }, states);
    }

    // Fails for a state that paints nothing or looks like another state of its row, and keeps the sheet.
    void CheckAndKeep(const QString& name);

private:
    struct Cell {
        QString state;
        QImage look;
    };
    struct Row {
        QString name;
        QColor ground;
        std::vector<Cell> cells;
    };

    void AddRowOf(const QString& name, QColor ground, int width, const std::function<QWidget*(QWidget*)>& make,
                  const States& states);
    QImage Compose() const;

    QWidget mWindow;
    std::vector<Row> mRows;
};

QWidget* Hover(QWidget& widget);
QWidget* Press(QWidget& widget);
QWidget* Disable(QWidget& widget);
QWidget* Focus(QWidget& widget);
