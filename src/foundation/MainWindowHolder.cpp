#include "foundation/MainWindowHolder.h"

namespace {

QWidget* gMainWindow = nullptr;

} // namespace

void MainWindowHolder::SetMainWindow(QWidget* window)
{
    gMainWindow = window;
}

QWidget* MainWindowHolder::GetMainWindow()
{
    return gMainWindow;
}
