#include "RandomUser.h"

#include "ui/widgets/VorskBitmapButton.h"
#include "ui/widgets/VorskTitleBar.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>

namespace {

enum class Gesture { Click, DoubleClick, RightClick, Hover, Drag, Wheel, Key, Text, Commands, Drop };
constexpr double kGestureWeights[] = {46, 5, 4, 5, 10, 6, 12, 7, 4, 0.3};

// clang-format off
constexpr Qt::Key kPlainKeys[] = {
    Qt::Key_Escape, Qt::Key_Return, Qt::Key_Tab, Qt::Key_Space, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Home,
    Qt::Key_End, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right, Qt::Key_Plus,
    Qt::Key_Minus, Qt::Key_0, Qt::Key_1, Qt::Key_2, Qt::Key_N, Qt::Key_P, Qt::Key_Menu};
constexpr Qt::Key kControlKeys[] = {
    Qt::Key_R, Qt::Key_R, Qt::Key_R, Qt::Key_O, Qt::Key_S, Qt::Key_E, Qt::Key_I, Qt::Key_A, Qt::Key_B, Qt::Key_D,
    Qt::Key_H, Qt::Key_C, Qt::Key_V, Qt::Key_Z, Qt::Key_Left, Qt::Key_Right};
// clang-format on

bool IsA(const QWidget& widget, std::initializer_list<const char*> classNames)
{
    return std::ranges::any_of(classNames, [&](const char* name) { return widget.inherits(name); });
}

bool IsInA(const QWidget* widget, const char* className)
{
    return widget && (widget->inherits(className) || IsInA(widget->parentWidget(), className));
}

// The side bar's few buttons lead to much, and the labels' many to little.
double AreaAppeal(const QWidget& widget)
{
    return IsInA(&widget, "Sidebar") ? 2.5 : IsInA(&widget, "ChannelLabel") ? 0.25 : 1;
}

// What can be operated draws the mouse more than what only decorates. Closing the window is to be rare, or no state
// would have the time to grow.
double Appeal(const QWidget& widget)
{
    if (const auto* titleBar = qobject_cast<const VorskTitleBar*>(widget.parentWidget()))
        return &widget == titleBar->GetOptionsButton() ? 10 : 0.1;
    if (IsA(widget, {"ChannelGraph", "MarqueeSurface", "QAbstractItemView"}))
        return 20;
    if (widget.objectName() == "FolderExpander")
        return widget.parentWidget()->parentWidget()->height() > widget.parentWidget()->height() ? 1 : 10;
    if (widget.objectName() == "AddAnnotationButton")
        return 30;
    if (IsA(widget, {"VorskButton", "QAbstractButton", "QLineEdit", "QComboBox", "VorskComboBox", "EditableLabel",
                     "QTabBar", "Tab", "GraphDecoration", "QTextEdit", "ProtocolSearchResultView"}))
        return widget.isEnabled() ? 6 : 1;
    return 1;
}

} // namespace

RandomUser::RandomUser(std::uint32_t seed, const JunkFiles& files, std::uint16_t port)
    : mDice(seed), mFiles(files), mPort(port)
{
    QObject::connect(&mSocket, &QTcpSocket::readyRead, &mSocket, [this] {
        const QByteArray replies = mSocket.readAll();
        mTally["reply ACK"] += static_cast<int>(replies.count("ACK"));
        mTally["reply NAK"] += static_cast<int>(replies.count("NAK"));
    });
}

void RandomUser::Act(QWidget& mainWindow)
{
    InputDevices::RestoreFocus();
    if (mSteps.empty()) {
        PlanEvent(mainWindow);
        if (qEnvironmentVariableIsSet("VORSK_RANDOM_TRACE"))
            std::cout << mEventCount << ' ' << mLastEvent << std::endl;
    }

    // Input that has queued up arrives back to back, with no painting in between.
    const int event = mEventCount;
    do {
        const std::function<void()> step = std::move(mSteps.front());
        mSteps.pop_front();
        step();
    } while (!mSteps.empty() && event == mEventCount && mainWindow.isVisible() && !mDice.OneIn(4));
}

void RandomUser::PlanEvent(QWidget& mainWindow)
{
    QWidget* front = InputDevices::FrontWindow();
    if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget()); dialog && !mDice.OneIn(5))
        return PlanFileChoice(*dialog);

    // Some input goes past the pop-over or the dialog.
    const Target target = PickTarget(front && !mDice.OneIn(12) ? *front : mainWindow);
    const bool takesText = IsA(*target.mWidget, {"QLineEdit", "QTextEdit", "EditableLabel"});
    const bool takesClick = IsA(*target.mWidget, {"VorskButton", "QAbstractButton"});
    auto gesture = static_cast<Gesture>(mDice.Weighted(kGestureWeights));
    if ((takesText || takesClick) && mDice.OneIn(2))
        gesture = takesText ? Gesture::Text : Gesture::Click;

    switch (gesture) {
    case Gesture::Click:
        Count("click", target.mWidget);
        return PlanClick(target);
    case Gesture::DoubleClick:
        Count("double click", target.mWidget);
        return PlanClick(target, Qt::LeftButton, 2);
    case Gesture::RightClick:
        Count("other button", target.mWidget);
        return PlanClick(target, mDice.OneIn(6) ? Qt::MiddleButton : Qt::RightButton);
    case Gesture::Hover:
        Count("hover", target.mWidget);
        return PlanMove(target);
    case Gesture::Drag:
        Count("drag", target.mWidget);
        return PlanDrag(target);
    case Gesture::Wheel:
        Count("wheel", target.mWidget);
        return PlanWheel(target);
    case Gesture::Key:
        Count("key");
        return PlanKey();
    case Gesture::Text:
        Count("text", target.mWidget);
        return PlanText(target);
    case Gesture::Commands:
        Count("commands");
        return PlanCommands();
    case Gesture::Drop:
        Count("drop");
        PlanMove(target);
        return mSteps.push_back([this] { mInput.DropFile(mFiles.PickPathToOpen(mDice)); });
    }
}

RandomUser::Target RandomUser::PickTarget(QWidget& window)
{
    QList<QWidget*> widgets = window.findChildren<QWidget*>();
    widgets.removeIf([&](const QWidget* widget) { return !widget->isVisible() || widget->window() != &window; });
    widgets += &window;

    // Sixteen rows are not to draw sixteen times the attention.
    const auto kindOf = [](const QWidget* widget) {
        return std::pair(widget->metaObject(), widget->parent() ? widget->parent()->metaObject() : nullptr);
    };
    std::map<std::pair<const QMetaObject*, const QMetaObject*>, int> countOfKind;
    for (const QWidget* widget : widgets)
        ++countOfKind[kindOf(widget)];
    std::vector<double> weights;
    for (const QWidget* widget : widgets)
        weights.push_back(AreaAppeal(*widget) * Appeal(*widget) / std::pow(countOfKind[kindOf(widget)], 0.7));

    QWidget* widget = widgets[static_cast<qsizetype>(mDice.Weighted(weights))];
    const auto along = [this](int length) {
        const int last = std::max(length - 1, 0);
        return mDice.OneIn(12) ? mDice.Pick({0, last}) : mDice.Between(0, last);
    };
    // A check box is wider than the part of it that reacts.
    const int width = qobject_cast<QAbstractButton*>(widget) ? std::min(widget->width(), 40) : widget->width();
    const QPoint aim = widget->mapTo(&window, QPoint{along(width), along(widget->height())});
    const QPoint point(std::clamp(aim.x(), 0, window.width()), std::clamp(aim.y(), 0, window.height()));
    QWidget* hit = window.childAt(point);
    return {hit ? hit : &window, &window, window.mapToGlobal(point)};
}

Qt::KeyboardModifiers RandomUser::PickModifiers()
{
    return mDice.OneIn(7) ? mDice.Pick({Qt::ShiftModifier, Qt::ControlModifier, Qt::AltModifier}) : Qt::NoModifier;
}

void RandomUser::Count(const std::string& kind, const QWidget* widget)
{
    ++mEventCount;
    ++mTally[kind];
    mLastEvent = kind;

    // A window that a dialog blocks has not been reached.
    const QWidget* dialog = QApplication::activeModalWidget();
    std::set<std::string> classNames;
    for (; widget; widget = widget->parentWidget()) {
        mLastEvent += std::string(" ") + widget->metaObject()->className();
        classNames.insert(widget->metaObject()->className());
        if (widget == dialog) {
            dialog = nullptr;
            break;
        }
    }
    for (const std::string& name : classNames)
        mTally[name] += dialog ? 0 : 1;
}

void RandomUser::PlanMove(const Target& target)
{
    mSteps.push_back([this, target] { mInput.MoveTo(target.mWindow, target.mPoint); });
}

void RandomUser::PlanClick(const Target& target, Qt::MouseButton button, int clickCount)
{
    const Qt::KeyboardModifiers modifiers = PickModifiers();
    PlanMove(target);
    for (int click = 0; click < clickCount; ++click) {
        mSteps.push_back([=, this] { mInput.Press(button, modifiers, click > 0); });
        mSteps.push_back([=, this] { mInput.Release(button, modifiers); });
    }
}

// What a drag relies on may change under it: keys, commands and the other button all work while the mouse is held.
void RandomUser::PlanDrag(const Target& target)
{
    const Qt::KeyboardModifiers modifiers = PickModifiers();
    PlanMove(target);
    mSteps.push_back([=, this] { mInput.Press(Qt::LeftButton, modifiers); });
    Target next = target;
    for (int moves = mDice.Between(1, 3); moves > 0; --moves) {
        const int reach = mDice.Pick({4, 40, 150, 150, 600});
        next.mPoint += QPoint{mDice.Between(-reach, reach), mDice.Between(-reach, reach)};
        PlanMove(next);
        if (mDice.OneIn(12))
            PlanKey();
        else if (mDice.OneIn(20))
            PlanCommands();
        else if (mDice.OneIn(20))
            PlanClick(next, Qt::RightButton);
    }
    mSteps.push_back([=, this] { mInput.Release(Qt::LeftButton, modifiers); });
}

void RandomUser::PlanWheel(const Target& target)
{
    const int turn = mDice.Pick({120, -120, 120, -120, 7, -7, 2400, -2400});
    const QPoint angle = mDice.OneIn(8) ? QPoint(turn, 0) : QPoint(0, turn);
    PlanMove(target);
    mSteps.insert(mSteps.end(), mDice.Between(1, 4),
                  [this, angle, modifiers = PickModifiers()] { mInput.TurnWheel(angle, modifiers); });
}

void RandomUser::PlanKey()
{
    const bool withControl = mDice.OneIn(3);
    const Qt::Key key = withControl ? mDice.Pick(kControlKeys) : mDice.Pick(kPlainKeys);
    const Qt::KeyboardModifiers modifiers = withControl ? Qt::ControlModifier : PickModifiers();
    const QString text = !withControl && key <= Qt::Key_Z ? QString(QChar(key).toLower()) : QString();
    mLastEvent += " [" + QKeySequence(modifiers | key).toString().toStdString() + "]";
    mSteps.push_back([=] { InputDevices::Type(key, modifiers, text); });
}

void RandomUser::PlanText(const Target& target)
{
    const QString text = JunkText(mDice);
    mLastEvent += " [" + text.left(30).toStdString() + "]";
    PlanClick(target, Qt::LeftButton, mDice.Between(1, 2));
    if (!mDice.OneIn(4))
        mSteps.push_back([] { InputDevices::Type(Qt::Key_A, Qt::ControlModifier, {}); });
    if (text.size() > 6 || text.toUtf8().size() != text.size()) {
        mSteps.push_back([text] { InputDevices::Type(Qt::Key_unknown, {}, text); });
    } else {
        for (const QChar character : text)
            mSteps.push_back([character] { InputDevices::Type(character.toUpper().unicode(), {}, character); });
    }
    if (mDice.OneIn(2))
        mSteps.push_back([key = mDice.Pick({Qt::Key_Return, Qt::Key_Tab})] { InputDevices::Type(key, {}, {}); });
}

// The commands arrive in two pieces. The client leaves only after whole ones: the rest of a path could lead anywhere.
void RandomUser::PlanCommands()
{
    QByteArray bytes;
    for (int count = mDice.Pick({1, 1, 1, 2, 4}); count > 0; --count)
        bytes += JunkCommand(mDice, mFiles);
    mLastEvent += " [" + bytes.left(300).toPercentEncoding(",/").toStdString() + "]";

    const int cut = mDice.Between(0, static_cast<int>(bytes.size()));
    mSteps.push_back([this, first = bytes.left(cut)] {
        if (mSocket.state() == QAbstractSocket::UnconnectedState)
            mSocket.connectToHost(QHostAddress::LocalHost, mPort);
        if (mSocket.waitForConnected())
            mSocket.write(first);
    });
    mSteps.push_back([this, rest = bytes.mid(cut), leaves = mDice.OneIn(15)] {
        if (mSocket.state() != QAbstractSocket::UnconnectedState)
            mSocket.write(rest);
        mSocket.flush();
        if (leaves)
            mSocket.abort();
    });
}

void RandomUser::PlanFileChoice(QFileDialog& dialog)
{
    Count("file choice: " + dialog.windowTitle().toStdString(), &dialog);
    if (mDice.OneIn(5) || dialog.fileMode() == QFileDialog::Directory)
        return mSteps.push_back([&dialog] { dialog.reject(); });

    QString path = mFiles.PickExportPath(mDice);
    if (dialog.acceptMode() == QFileDialog::AcceptOpen)
        path = mFiles.PickPathToOpen(mDice);
    else if (dialog.selectedNameFilter().contains("vorskdata"))
        path = mFiles.PickSessionPath(mDice);
    mSteps.push_back([this, &dialog, path] {
        dialog.selectNameFilter(mDice.Pick(dialog.nameFilters()));
        dialog.findChild<QLineEdit*>("fileNameEdit")->setText(path);
        static_cast<QDialog&>(dialog).accept();
    });
}
