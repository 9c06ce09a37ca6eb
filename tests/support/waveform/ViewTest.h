#pragma once

#include "support/core/CoreFixture.h"
#include "support/widgets/WidgetTest.h"
#include "ui/waveform/view/ViewState.h"

#include <iosfwd>
#include <memory>

class Session;

// Takes every running animation of the view to its end at once, and any that follows from it.
void FinishAnimations(ViewState& view);

// A view state over the real core, with a graph 1000 pixels wide that begins at x = 200.
class ViewTest : public WidgetTest {
protected:
    // Adds the capture and shows it as the capture view does. A zoom of 0 leaves the first view to the view state.
    std::shared_ptr<Session> Show(const HandMadeCapture& capture, Brelix::FixedPoint zoom = {},
                                  Brelix::FixedPoint pan = {});
    void SwitchTo(const std::shared_ptr<Session>& session);

    CoreFixture mCore;
    int mGraphWidth = 1000;
    ViewState mView{[this] { return mGraphWidth; }, [] { return 200; }, &mCore.mApi};
};

namespace Brelix {
void PrintTo(FixedPoint value, std::ostream* out);
}
