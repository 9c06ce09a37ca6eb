#pragma once

#include <QWidget>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

class QHBoxLayout;
class VorskStretchableButton;

// Channel indexes in ascending order, counted from 0 within each kind.
struct ChannelSelection {
    bool operator==(const ChannelSelection& other) const = default;

    std::vector<std::uint32_t> digital;
    std::vector<std::uint32_t> analog;
};

// Two rows of eight channel buttons, the digital channels before the analog ones, with a clear button after each row.
//
// The buttons can be clicked one by one. An owner that wants drags makes the grid transparent for the mouse and calls
// the point operations instead, with positions on the desktop.
class ChannelSelect : public QWidget {
    Q_OBJECT

public:
    // There are 0 or 8 analog and 8 or 16 digital channels, and at most 16 in all.
    ChannelSelect(std::uint32_t analogCount, std::uint32_t digitalCount, QWidget* parent = nullptr);

    // Replaces the buttons. Those of each kind are numbered from firstNumber, and none is selected.
    void BuildGrid(std::uint32_t analogCount, std::uint32_t digitalCount, std::uint32_t firstNumber);

    ChannelSelection GetSelectedChannels() const;
    // Emits nothing.
    void SetSelectedChannels(const ChannelSelection& selection);

    // Shows the button at the point as a click would leave it. False where there is none.
    bool PressAt(QPoint point);
    void ClickAt(QPoint point);

    // Gives the channels that the rectangle touches the opposite of the state of the one at `start`. Extending gives
    // them the same state instead, and deselects all others. Without `commit` they only look that way, until the next
    // operation.
    void SelectInRect(const QRect& rectangle, QPoint start, bool commit, bool extend);

signals:
    // Asks for the selection to be read again; it need not have changed.
    void ConfigChanged();

private:
    void CreateCaption(QHBoxLayout& layout);
    void AddChannelButton(int index, std::uint32_t number);
    void AddClearButton(int row, void (ChannelSelect::*clear)());
    VorskStretchableButton* AddButton(int row, const QString& suffix, const QString& text);
    void AddDivider(int row);

    int GetChannelCount() const { return static_cast<int>(mSelected.size()); }
    std::optional<int> FindButtonAt(QPoint point) const;
    void ShowStates();
    void ShowStatesAndReport();

    void itemClickedSLot(int index);
    void ClearDigital();
    void ClearAnalog();

    std::array<QHBoxLayout*, 2> mRows;
    int mDigitalCount = 0;
    // By button index: the digital channels, then the analog ones.
    std::vector<bool> mSelected;
    // The channels' buttons, and after them the clear buttons that do something.
    std::vector<VorskStretchableButton*> mButtons;
};
