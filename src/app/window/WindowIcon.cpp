#include "app/window/WindowIcon.h"

#include "ui/widgets/Look.h"
#include "ui/widgets/Picture.h"

#include <QApplication>
#include <QIcon>
#include <QTimer>

#include <chrono>

void InstallWindowIcon()
{
    QIcon small;
    for (const char* path : {"Icons/64.png", "Icons/32.png", "Icons/16.png"})
        small.addPixmap(Picture(path).Pixmap(1));
    QApplication::setWindowIcon(small);

    QTimer::singleShot(std::chrono::milliseconds(500), qApp, [] { QApplication::setWindowIcon(ApplicationIcon()); });
}
