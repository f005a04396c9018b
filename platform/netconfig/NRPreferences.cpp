/*
 * Simulates the preferences as a process-wide map from file name to tree, guarded by one mutex.
 * Operations that can fail go through proceed, which records the call, uses up a planned failure
 * if one is left and sets the last error. A value set by pathSetValue stays in its own object
 * until commitChanges writes it to the shared map; applyChanges touches no tree.
 */
#include "netconfig/NRPreferences.h"

#include "foundation/FNProcessState.h"

#include <map>
#include <mutex>

namespace {

struct Configuration {
    std::mutex mutex;
    std::map<std::string, FNValue> trees;
    std::map<std::string, int> failures;
    std::string lastError;
};

Configuration& configuration()
{
    static Configuration state;
    return state;
}

const FNProcessStateReset kResetConfiguration([] {
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    state.trees.clear();
    state.failures.clear();
    state.lastError.clear();
    NRPreferences::recorder().clear();
});

} // namespace

bool NRPreferences::proceed(const std::string& operation, std::vector<FNValue> arguments)
{
    recorder().record(operation, std::move(arguments));
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    auto found = state.failures.find(operation);
    // A used-up count stays in the map as 0, so both cases mean success. After
    // failNextForSimulation("lock", 2), two lock calls return false and the third returns true.
    if (found == state.failures.end() || found->second == 0) {
        state.lastError = "Success!";
        return true;
    }
    --found->second;
    state.lastError = "Permission denied";
    return false;
}

std::shared_ptr<NRPreferences> NRPreferences::create(const std::string& name, const std::optional<std::string>& prefsID)
{
    const std::string file = prefsID.value_or(kDefaultPreferences);
    if (!proceed("create", {FNValue(name), FNValue(file)}))
        return nullptr;
    return std::shared_ptr<NRPreferences>(new NRPreferences(file));
}

std::string NRPreferences::lastErrorString()
{
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    return state.lastError;
}

bool NRPreferences::lock(bool wait)
{
    // Nothing is held between calls; wait only shows up in the record.
    return proceed("lock", {wait});
}

bool NRPreferences::unlock()
{
    return proceed("unlock");
}

void NRPreferences::synchronize()
{
    // Recorded directly, so it cannot be made to fail and leaves the last error alone. Uncommitted
    // changes are dropped.
    recorder().record("synchronize");
    changed_ = false;
    pending_ = FNValue();
}

FNValue NRPreferences::pathGetValue(const std::string& path) const
{
    // An object reads back its own uncommitted value, while others still see the committed tree.
    if (changed_ && path == "/")
        return pending_;
    if (path != "/")
        return FNValue();
    const FNValue tree = treeForSimulation(prefsID_);
    return tree.isDictionary() ? tree : FNValue::dictionary();
}

bool NRPreferences::pathSetValue(const std::string& path, const FNValue& value)
{
    // The call is recorded before the path is looked at; only the root can be set.
    if (!proceed("pathSetValue", {FNValue(path), value}) || path != "/")
        return false;
    pending_ = value;
    changed_ = true;
    return true;
}

bool NRPreferences::commitChanges()
{
    // A failed commit keeps the pending value, so the caller can try again.
    if (!proceed("commitChanges"))
        return false;
    // Without this check, a commit with nothing set would overwrite the stored tree with an old or
    // empty pending_.
    if (changed_)
        setTreeForSimulation(prefsID_, pending_);
    changed_ = false;
    return true;
}

bool NRPreferences::applyChanges()
{
    return proceed("applyChanges");
}

void NRPreferences::setTreeForSimulation(const std::string& prefsID, const FNValue& tree)
{
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    state.trees[prefsID] = tree;
}

FNValue NRPreferences::treeForSimulation(const std::string& prefsID)
{
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    auto found = state.trees.find(prefsID);
    return found == state.trees.end() ? FNValue() : found->second;
}

void NRPreferences::failNextForSimulation(const std::string& operation, int times)
{
    auto& state = configuration();
    std::lock_guard lock(state.mutex);
    // Adds to the failures still waiting: 1 and then 2 make 3.
    state.failures[operation] += times;
}

FNCallRecorder& NRPreferences::recorder()
{
    static FNCallRecorder calls;
    return calls;
}
