#pragma once

#include <QComboBox>

#include <map>

// A drop-down list whose items are known by their value (their Qt::UserRole data) and may have a tool tip, which shows
// beside the open list.
class TooltipComboBox : public QComboBox {
    Q_OBJECT

public:
    explicit TooltipComboBox(QWidget* parent = nullptr);

    // The tip is plain text. It stays with the index when items come and go.
    void SetItemToolTip(const QString& text, int index);

    bool HasItem(const QVariant& value) const;

    // These act on the first item with the value, which must exist: ask HasItem about a value from a file or a plug-in.
    void RemoveItem(const QVariant& value);
    void SetCurrentItem(const QVariant& value);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int IndexOf(const QVariant& value) const;
    void highlightedSlot(int index);

    std::map<int, QString> mToolTips;
};
