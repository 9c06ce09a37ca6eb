// The least that a Qt program with a window does, as the yardstick for the program's own start.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdlib>

namespace {

class EmptyWindow : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QTimer::singleShot(0, [] { std::_Exit(0); });
    }
};

} // namespace

int main(int argc, char** argv)
{
    const QApplication application(argc, argv);
    EmptyWindow window;
    window.resize(800, 470);
    window.show();
    return QApplication::exec();
}
