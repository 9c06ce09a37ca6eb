#include "ui/annotations/overlays/GraphDecoration.h"

#include "ui/waveform/view/ViewState.h"

#include <utility>

GraphDecoration::GraphDecoration(const ViewState* viewState, QWidget* parent, RowRectCallback rowRect)
    : QWidget(parent), mViewState(viewState), mRowRectCallback(std::move(rowRect))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

QRect GraphDecoration::GetLocalRowRect(const Channel& channel) const
{
    return mRowRectCallback(channel, false).translated(-pos());
}

int GraphDecoration::SampleToX(std::int64_t sample) const
{
    return ClampToScreen(mViewState->SampleToPixel(sample));
}
