#pragma once

#include "Dice.h"
#include "InputDevices.h"
#include "Junk.h"

#include <QTcpSocket>

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>

class QFileDialog;

// Somebody who works the program at random, with a script that does the same. An event is one gesture (a click, a
// drag, a key, a typed text, a command) and takes several steps.
class RandomUser {
public:
    RandomUser(std::uint32_t seed, const JunkFiles& files, std::uint16_t port);

    // Takes some steps of one event. May stay in a dialog's event loop, from which it is to be called again.
    void Act(QWidget& mainWindow);

    int GetEventCount() const { return mEventCount; }
    // How many events of each kind there were, and how many were aimed at or into each class of widget.
    const std::map<std::string, int>& GetTally() const { return mTally; }

private:
    struct Target {
        QPointer<QWidget> mWidget;
        QPointer<QWidget> mWindow;
        QPoint mPoint;
    };

    void PlanEvent(QWidget& mainWindow);
    Target PickTarget(QWidget& window);
    Qt::KeyboardModifiers PickModifiers();
    void Count(const std::string& kind, const QWidget* widget = nullptr);

    void PlanMove(const Target& target);
    void PlanClick(const Target& target, Qt::MouseButton button = Qt::LeftButton, int clickCount = 1);
    void PlanDrag(const Target& target);
    void PlanWheel(const Target& target);
    void PlanKey();
    void PlanText(const Target& target);
    void PlanCommands();
    void PlanFileChoice(QFileDialog& dialog);

    Dice mDice;
    const JunkFiles& mFiles;
    const std::uint16_t mPort;
    InputDevices mInput;
    QTcpSocket mSocket;

    std::deque<std::function<void()>> mSteps;
    int mEventCount = 0;
    std::string mLastEvent;
    std::map<std::string, int> mTally;
};
