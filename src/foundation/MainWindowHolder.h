#pragma once

class QWidget;

// Lets title bars, dialogs and pop-overs find the main window without being handed it. GUI thread only.
class MainWindowHolder {
public:
    // The window sets itself when it is made, and null when it goes.
    static void SetMainWindow(QWidget* window);

    // Null while there is no main window.
    static QWidget* GetMainWindow();
};
