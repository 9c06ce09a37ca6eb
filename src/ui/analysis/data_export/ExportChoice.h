#pragma once

#include "ui/dialogs/TooltipComboBox.h"

#include <initializer_list>
#include <utility>

// A choice of the export wizard, whose items stand for the values of one option. Its texts may be wider than the
// wizard: the closed box then ends in dots, and the open list grows.
class ExportChoice : public TooltipComboBox {
    Q_OBJECT

public:
    template <class Option>
    using Items = std::initializer_list<std::pair<Option, const char*>>;

    explicit ExportChoice(QWidget* parent);

    template <class Option>
    void SetItems(Items<Option> items)
    {
        clear();
        for (const auto& [value, text] : items)
            addItem(text, static_cast<int>(value));
    }

    template <class Option>
    void Select(Option value)
    {
        SetCurrentItem(static_cast<int>(value));
    }

    template <class Option>
    void ReadInto(Option& value) const
    {
        value = static_cast<Option>(currentData().toInt());
    }

    void showPopup() override;

protected:
    void paintEvent(QPaintEvent* event) override;
};
