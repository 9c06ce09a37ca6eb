#pragma once

#include "ui/waveform/sidebar/SidebarFolderHeader.h"

#include <QWidget>

#include <vector>

class QHBoxLayout;
class VorskBitmapButton;

// A section of the side bar: a header with an arrow and a title, above a body that a subclass fills. The arrow folds
// the body away.
class SidebarFolder : public QWidget {
    Q_OBJECT

public:
    SidebarFolder(QWidget* parent, const QString& title, bool firstFolder);

    bool IsOpen() const { return mOpen; }

    // The first folder's header has the round corners of the top of the side bar.
    void SetFirstFolder(bool firstFolder);

    void closeOpenButtonPressedSlot();

signals:
    void FolderStateChanged();

protected:
    SidebarFolderHeader* mHeader;
    // Ends with a stretch, so what a subclass appends stands at the right.
    QHBoxLayout* mHeaderLayout;
    // Those of a subclass's header widgets that are hidden while the folder is closed.
    std::vector<QWidget*> mHeaderWidgets;
    // Everything below the header.
    QWidget* mBody;
    QHBoxLayout* mBodyLayout;

private:
    VorskBitmapButton* mExpander;
    bool mOpen = true;
};
