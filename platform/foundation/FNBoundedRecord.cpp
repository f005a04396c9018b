/*
 * One atomic holds the number of FNRecordRequest objects alive: construction adds one, destruction
 * takes it off, isAnyLive() reads it.
 */
#include "foundation/FNBoundedRecord.h"

#include <atomic>

namespace {

std::atomic<int> liveRequests{0};

} // namespace

FNRecordRequest::FNRecordRequest()
{
    liveRequests.fetch_add(1);
}

FNRecordRequest::~FNRecordRequest()
{
    liveRequests.fetch_sub(1);
}

bool FNRecordRequest::isAnyLive()
{
    return liveRequests.load(std::memory_order_relaxed) > 0;
}
