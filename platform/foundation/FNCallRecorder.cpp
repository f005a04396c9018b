/*
 * Appends calls to a queue under one mutex and hands readers copies, so a test can look through
 * its result while other threads go on recording.
 */
#include "foundation/FNCallRecorder.h"

#include "foundation/FNBoundedRecord.h"

#include <algorithm>
#include <iterator>
#include <ostream>

std::string FNRecordedCall::description() const
{
    std::string text = name + "(";
    // The separator goes before each argument but the first, so an empty list gives "Name()".
    for (std::size_t index = 0; index < arguments.size(); ++index)
        text += (index ? ", " : "") + arguments[index].description();
    return text + ")";
}

void PrintTo(const FNRecordedCall& call, std::ostream* stream)
{
    *stream << call.description();
}

// Only tests read the calls, so none is kept unless one asked for records.
void FNCallRecorder::record(std::string name, std::vector<FNValue> arguments)
{
    // Checked before the lock is taken, so without a live request a call neither waits nor stores.
    if (!FNRecordRequest::isAnyLive())
        return;
    std::lock_guard lock(mutex_);
    calls_.push_back({std::move(name), std::move(arguments)});
    // One call goes in at a time, so dropping one restores the limit: the 4097th pushes out the
    // first.
    if (calls_.size() > kKeptCalls)
        calls_.pop_front();
}

std::vector<FNRecordedCall> FNCallRecorder::calls() const
{
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

std::vector<FNRecordedCall> FNCallRecorder::callsNamed(std::string_view name) const
{
    std::lock_guard lock(mutex_);
    std::vector<FNRecordedCall> named;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(named),
                 [&](const FNRecordedCall& call) { return call.name == name; });
    return named;
}

void FNCallRecorder::clear()
{
    std::lock_guard lock(mutex_);
    calls_.clear();
}
