#pragma once

#include "app/capture_view/PrimaryDisplay.h"
#include "app/window/VorskWindow.h"
#include "core/ApiServer.h"
#include "core/session/Session.h"
#include "foundation/settings/Settings.h"
#include "support/core/CoreFixture.h"
#include "support/widgets/WidgetTest.h"
#include "ui/waveform/view/ViewState.h"

#include <QApplication>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <string>
#include <vector>

// Runs the event loop until the condition holds; false after a limit that only a fault reaches.
[[nodiscard]] bool RunUntil(const std::function<bool()>& condition);

// The dialog, pop-over or menu of that type that is on screen, or null.
template <class Widget>
Widget* FindShownWindow()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Widget*>(window); found && found->isVisible())
            return found;
    }
    return nullptr;
}

// Clicks the push button or check box with that caption.
void ClickButton(const QWidget& dialog, const QString& caption);

// Clicks the button of that object name in `owner`, then the rows of the menu that it opens, in turn.
void ChooseInMenu(const QWidget& owner, const QString& button, const QStringList& rows);

// Runs `action` once, inside the event loop of the next modal dialog. Call it before whatever opens the dialog.
void WhenModalOpens(std::function<void(QWidget& dialog)> action);

// The whole program but for main, on the demonstration devices. A test changes Settings as it needs and then calls
// OpenWindow. Captures last 10 ms unless it says otherwise. A step that does not come to an end throws.
class WindowTest : public WidgetTest {
protected:
    WindowTest();
    ~WindowTest() override;

    // Returns once the rows are shown and the window has the keyboard.
    void OpenWindow();
    // Returns at once: the devices are reported later, in the event loop.
    void CreateWindow();
    // Closes it as the user does, and forgets all that the settings file does not hold.
    void CloseWindow();

    VorskWindow& Window() const { return *mWindow; }
    PrimaryDisplay& Display() const { return *mWindow->GetPrimaryDisplay(); }
    ViewState& View() const { return *Display().GetViewState(); }
    ApiServer& Api() const { return mWindow->GetApi(); }
    // Null on the empty capture tab.
    std::shared_ptr<Session> ShownSession() const { return Display().GetSession(); }

    // A channel, and its row, of the tab that is shown.
    Channel Ch(std::uint32_t channelIndex) const;
    const ChannelRow& Row(std::uint32_t channelIndex) const;

    // Presses Ctrl+R and waits for the end. Returns the session that is then shown.
    std::shared_ptr<Session> Capture();
    void WaitForCaptureToEnd();

    // Shows a capture with known edges in a new tab.
    std::shared_ptr<Session> OpenTab(const HandMadeCapture& capture);
    // Clicks the pin, or a tab.
    void Pin();
    void ClickTab(std::uint32_t tabId);

    // Adds an analyzer straight to the core's active set, on these channels, and returns its index.
    std::uint32_t AddAnalyzer(const std::string& name, const std::vector<std::uint32_t>& channelIndexes);

    // Sets the view at once: samples per pixel, and the sample at the left edge.
    void SetView(double zoom, std::int64_t pan);

    // For the next window. Empty, whatever the build's are, so that no test reaches the maker's servers.
    MakerAddresses mAddresses;

private:
    std::unique_ptr<VorskWindow> mWindow;
};
