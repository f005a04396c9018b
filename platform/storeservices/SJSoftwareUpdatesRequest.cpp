/*
 * Counts started requests in one atomic shared by all instances; the reset registered beside it
 * sets the count back to zero.
 */
#include "storeservices/SJSoftwareUpdatesRequest.h"

#include "foundation/FNProcessState.h"

#include <atomic>

namespace {

std::atomic<std::size_t> startedRequests{0};

const FNProcessStateReset kResetRequests([] { startedRequests = 0; });

} // namespace

void SJSoftwareUpdatesRequest::start()
{
    ++startedRequests;
}

std::size_t SJSoftwareUpdatesRequest::startedRequestCountForTesting()
{
    return startedRequests;
}
