// Feeds an application's stored data (its scene and state records) to the application data store,
// then writes and reads it back: what the store says it wrote must come back.
#include "FuzzDevice.h"
#include "keelson/KLSApplicationDataStore.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzDevice device(KLSApplicationDataStore::storeDirectory() + "/com.example.fuzzed.plist", data, size);
    auto store = KLSApplicationDataStore::storeForApplication("com.example.fuzzed");
    (void)store->objectForKey("SHSceneSettings").description();
    const bool written = store->setObjectForKey(FNValue("kept"), "FuzzedKey");
    KLSApplicationDataStore::removeAllStoresForTesting(); // read from the file again
    auto reread = KLSApplicationDataStore::storeForApplication("com.example.fuzzed");
    if (written && reread->objectForKey("FuzzedKey") != FNValue("kept"))
        std::abort();
    return 0;
}
