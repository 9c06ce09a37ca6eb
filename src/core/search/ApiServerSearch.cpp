// The way into the protocol search.

#include "core/ApiServer.h"

#include "core/search/AnalyzerSearch.h"
#include "core/session/ServerSession.h"

std::shared_ptr<const SearchQuery> ApiServer::GetAnalyzerSearchResults(const SearchRequest& request)
{
    AnalyzerSearch* search = mActiveSessionId == 0 ? nullptr : ActiveSession()->GetAnalyzerSearch();
    return search ? search->Search(request) : nullptr;
}
