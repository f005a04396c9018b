/*
 * Keeps a list of screenshot pairs behind one mutex: collecting appends a pair, and reading
 * returns the pairs gathered so far.
 */
#include "caraccessory/VHDiagnostics.h"

#include "foundation/FNProcessState.h"

#include <mutex>

namespace {

struct VHDiagnosticsRecord {
    std::mutex mutex;
    std::vector<VHAutocastDiagnosticsCollection> collections;
};

std::shared_ptr<VHDiagnosticsRecord> VHDiagnosticsSharedRecord()
{
    static FNProcessWide<VHDiagnosticsRecord> record;
    return record.get();
}

} // namespace

void VHCollectAutocastDiagnosticsWithScreenshots(FNData mainScreenshot, FNData carScreenshot)
{
    auto record = VHDiagnosticsSharedRecord();
    std::lock_guard lock(record->mutex);
    record->collections.push_back({std::move(mainScreenshot), std::move(carScreenshot)});
}

std::vector<VHAutocastDiagnosticsCollection> VHCollectedAutocastDiagnosticsForSimulation()
{
    auto record = VHDiagnosticsSharedRecord();
    std::lock_guard lock(record->mutex);
    // The copy is made before the guard unlocks, so the caller's list is unaffected by later
    // collections.
    return record->collections;
}
