#pragma once

#include <QObject>

#include <functional>
#include <thread>

class QWidget;

// Reading the system's font configuration, adding the application's own fonts and listing every font take longer
// than anything else before the first frame, and need nothing of the program but the application object. So the
// program's start does them on threads of its own while it makes the objects that draw no text.
//
// BeginReadingFontConfiguration starts the reading; call it first thing, before the application exists.
// InstallFonts, given the main window, hands the adding and the listing to a thread that goes on from the reading;
// given none, it adds the fonts at once, as tests want them; BeginInstallingFonts, called once the application
// exists, starts that thread earlier still. FinishInstallingFonts waits for that thread. Until then,
// so that no text is measured before its font is there, anything painted waits for it, and so does any widget outside
// the main window when it is polished, in a dialog, a menu or a tool tip; the main window itself calls the wait before
// its first text. Further calls, and a wait without a beginning, do nothing; where a thread cannot start, the work is
// done at once.
void BeginReadingFontConfiguration();
// In its place where another thread, begun before the program's libraries were loaded, is reading it already: the
// function waits for that thread.
void AdoptFontConfigurationReading(void (*finish)());
void InstallFonts(const std::function<void()>& addFonts, const QWidget* mainWindow);
// The program's start hands the adding to the thread as soon as the application exists, before it makes any widget;
// InstallFonts then only names the main window, or waits without one.
void BeginInstallingFonts(const std::function<void()>& addFonts);
void FinishInstallingFonts();

// The fonts of one main window, added in the background as described above. GUI thread only.
class BackgroundFontInstaller : public QObject {
public:
    ~BackgroundFontInstaller() override;

    // False where the thread could not start; nothing has been done then.
    bool Begin(const std::function<void()>& addFonts);
    // From then on, text outside the main window waits, as described above. Make no widget before this.
    void Watch(const QWidget& mainWindow);
    bool IsRunning() const { return mThread.joinable(); }
    void Finish();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    const QWidget* mMainWindow = nullptr;
    std::jthread mThread;
};
