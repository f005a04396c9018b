/*
 * Keeps keychain items in one process-wide list under a mutex; a delete is recorded first, then
 * erases each item that matches() accepts, and a process-state reset empties both the list and the
 * recorder.
 */
#include "keychain/KCKeychain.h"

#include "foundation/FNProcessState.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

struct Keychain {
    std::mutex mutex;
    std::vector<FNValue> items;
};

Keychain& keychain()
{
    static Keychain state;
    return state;
}

const FNProcessStateReset kResetKeychain([] {
    std::lock_guard lock(keychain().mutex);
    keychain().items.clear();
    KCKeychainRecorder().clear();
});

// Compares only the attributes the query names, so {class: inet} matches an inet item whatever
// else it holds. An empty dictionary matches every item; a query that is not a dictionary matches
// none.
bool matches(const FNValue& item, const FNValue& query)
{
    const auto* wanted = query.asDictionary();
    if (!wanted)
        return false;
    for (const auto& entry : *wanted)
        if (item[entry.first] != entry.second)
            return false;
    return true;
}

} // namespace

long KCKeychainItemDelete(const FNValue& query)
{
    KCKeychainRecorder().record("KCKeychainItemDelete", {query});
    auto& state = keychain();
    std::lock_guard lock(state.mutex);
    const auto removed = std::erase_if(state.items, [&query](const FNValue& item) { return matches(item, query); });
    return removed ? kKCSuccess : kKCErrorItemNotFound;
}

void KCKeychainAddItemForSimulation(const FNValue& attributes)
{
    auto& state = keychain();
    std::lock_guard lock(state.mutex);
    state.items.push_back(attributes);
}

std::size_t KCKeychainItemCountForSimulation()
{
    auto& state = keychain();
    std::lock_guard lock(state.mutex);
    return state.items.size();
}

FNCallRecorder& KCKeychainRecorder()
{
    static FNCallRecorder calls;
    return calls;
}
