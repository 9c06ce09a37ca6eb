#include "app/window/FrameControls.h"

#include "ui/waveform/tabs/Tab.h"
#include "ui/waveform/view/VorskScrollbar.h"
#include "ui/widgets/VorskButton.h"
#include "ui/widgets/VorskComboBox.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSplitterHandle>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

namespace {

template <class... Kinds>
bool IsOneOf(const QWidget& widget)
{
    return (... || (qobject_cast<const Kinds*>(&widget) != nullptr));
}

// The kit's buttons include the sliders of its scroll bars, whose tracks do nothing when pressed. The scroll bar under
// the channel rows pages on its track, so the whole of it counts.
bool IsControl(const QWidget& widget)
{
    return IsOneOf<VorskButton, VorskComboBox, VorskScrollbar, Tab, QAbstractButton, QAbstractSlider, QAbstractSpinBox,
                   QComboBox, QLineEdit, QTextEdit, QSplitterHandle, QTabBar>(widget);
}

} // namespace

bool LiesOnControl(const QWidget& window, QPoint point)
{
    for (const QWidget* widget = window.childAt(point); widget != nullptr && widget != &window;
         widget = widget->parentWidget()) {
        if (widget->isEnabled() && IsControl(*widget))
            return true;
    }
    return false;
}
