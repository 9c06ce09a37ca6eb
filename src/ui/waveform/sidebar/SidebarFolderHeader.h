#pragma once

#include "ui/widgets/SliceStrip.h"

// The strip at the top of a side-bar folder. That of the first folder has the side bar's round corners.
class SidebarFolderHeader : public SliceStrip {
public:
    SidebarFolderHeader(bool firstFolder, QWidget* parent) : SliceStrip(SlicesFor(firstFolder), Qt::Horizontal, parent)
    {
    }

    void SetFirstFolder(bool firstFolder) { SetSlices(SlicesFor(firstFolder)); }

private:
    static SlicePaths SlicesFor(bool firstFolder)
    {
        return SlicePaths::In(firstFolder ? "sidebar_folder/first_folder" : "sidebar_folder/not_first_folder");
    }
};
