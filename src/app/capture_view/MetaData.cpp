#include "app/capture_view/MetaData.h"

#include "core/ApiInterface.h"

void MetaData::Update(const std::shared_ptr<Session>& session)
{
    mTriggerSample = session ? mApi->GetTriggerSample() : 0;
}
