#pragma once

#include "ui/widgets/Picture.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <string>
#include <vector>

class EditableLabel;
class GraphDecoration;
class MenuPopover;
class QHBoxLayout;
class QVBoxLayout;
class Session;
class VorskBitmapButton;
class VorskStylableLabel;

// An entry of the annotations list: a title bar with an icon, the editable name, an arrow and a gear, above details
// that the arrow unfolds. A press on the icon jumps to the annotation.
//
// The session owns the records. An entry holds its record weakly, and leaves it alone once it has gone.
class AnnotationWidget : public QWidget {
    Q_OBJECT

public:
    void AddDecoration(GraphDecoration* decoration) { mDecorations.push_back(decoration); }
    // Gives up the overlays, the menu and its place on the screen at once; the entry itself is deleted later.
    void Retire();
    // Takes the record out of the session.
    virtual void RemoveRecord(Session& /*session*/) {}

    bool IsExpanded() const { return mExpanded; }
    void SetExpanded(bool expanded);
    void ClosePopoverSlot();
    void DeleteRequest() { emit DeleteAnnotation(this); }

signals:
    void DeleteAnnotation(AnnotationWidget* entry);
    // The view is to show this range. A comment has only a first sample.
    void Activated(std::int64_t first, std::int64_t last);
    void StartEditingDecoration(GraphDecoration* decoration);
    void DeleteDecoration(GraphDecoration* decoration);
    void ExpandedSignal(AnnotationWidget* entry);

protected:
    AnnotationWidget(const QString& iconPath, const std::string& name, QWidget* parent = nullptr);

    virtual void JumpToSample() {}
    virtual void TextChanged(const std::string& name) = 0;
    // Stores the state and arranges the details for it, before the entry takes its new height.
    virtual void ApplyExpandedState() {}
    // Offers to delete the annotation.
    virtual void MenuPopoverSlot();
    virtual void DropDownClickedSlot() { SetExpanded(!mExpanded); }

    // An empty menu for the gear, which is deleted when it closes.
    MenuPopover* CreateGearMenu();
    // A label in the style of the details, without a place yet.
    VorskStylableLabel* CreateDetailLabel(const QString& text = {});
    // The same as the last line of the details. However long its text, it never widens the entry.
    VorskStylableLabel* AddDetailLine(int minimumHeight);

    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    std::vector<GraphDecoration*> mDecorations;
    EditableLabel* mNameLabel;
    VorskBitmapButton* mGearButton;
    QHBoxLayout* mTitleLayout;
    QVBoxLayout* mContentsLayout;

private:
    Picture mIcon;
    VorskBitmapButton* mDropDownButton;
    QWidget* mContentsPanel;
    QPointer<MenuPopover> mMenu;
    bool mExpanded = false;
};
