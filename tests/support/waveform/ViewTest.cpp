#include "support/waveform/ViewTest.h"

#include "core/session/Session.h"

#include <QAbstractAnimation>

#include <ostream>

void FinishAnimations(ViewState& view)
{
    for (int round = 0; round < 10 && view.IsAnimating(); ++round) {
        for (QAbstractAnimation* animation : view.findChildren<QAbstractAnimation*>()) {
            if (animation->state() == QAbstractAnimation::Running)
                animation->setCurrentTime(animation->duration());
        }
    }
    EXPECT_FALSE(view.IsAnimating()) << "the view does not come to rest";
}

std::shared_ptr<Session> ViewTest::Show(const HandMadeCapture& capture, Brelix::FixedPoint zoom, Brelix::FixedPoint pan)
{
    mCore.AddCapture(capture);
    std::shared_ptr<Session> session = mCore.MakeClientSession();
    session->SetZoom(zoom);
    session->SetPan(pan);
    SwitchTo(session);
    return session;
}

void ViewTest::SwitchTo(const std::shared_ptr<Session>& session)
{
    mCore.mApi.SetActiveSession(session->GetSessionId());
    mView.SetSession(session);
    mView.DelayedUpdateSlot(true);
}

void Brelix::PrintTo(FixedPoint value, std::ostream* out)
{
    *out << value.mValue << "/256";
}
