#pragma once

#include <QWidget>

#include <vector>

class QVBoxLayout;
class SidebarFolder;

// The dark panel to the right of the waveforms. Its open folders share the height that the closed ones leave.
class Sidebar : public QWidget {
    Q_OBJECT

public:
    explicit Sidebar(QWidget* parent = nullptr);

    // Puts the folder below the others; make it with the side bar as its parent, or it is styled again here. While it
    // is open it takes its share of the height by `stretch`. Whichever folder is at the top has the header with round
    // corners.
    void AddFolder(SidebarFolder* folder, int stretch);

signals:
    void WidthChangedSlot();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Entry {
        SidebarFolder* mFolder;
        int mStretch;
    };

    void FolderStateChangedSlot();

    QVBoxLayout* mLayout;
    QWidget* mBottomBorder;
    std::vector<Entry> mFolders;
};
