#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <optional>
#include <string>

// The network configuration's preferences: one tree of values per preferences file (the default
// one, "preferences.plist", or a named file such as "com.varnel.wifi.plist"), changed under a lock
// and then committed and applied. The simulated configuration keeps each tree in memory; any
// operation can be told to fail on demand, and every call is recorded.
class NRPreferences : public FNObject {
public:
    static constexpr const char* kDefaultPreferences = "preferences.plist";
    static constexpr const char* kNetworkServicesKey = "NetworkServices";

    // Nothing, with the error in lastErrorString, when the preferences cannot be opened.
    static std::shared_ptr<NRPreferences> create(const std::string& name, const std::optional<std::string>& prefsID);
    static std::string lastErrorString();

    bool lock(bool wait);
    bool unlock();
    void synchronize();
    FNValue pathGetValue(const std::string& path) const;
    bool pathSetValue(const std::string& path, const FNValue& value);
    bool commitChanges();
    bool applyChanges();

    // The simulation's control interface: a tree, and the next calls of an operation ("create",
    // "lock", "pathSetValue", "commitChanges", "applyChanges", "unlock") that fail.
    static void setTreeForSimulation(const std::string& prefsID, const FNValue& tree);
    static FNValue treeForSimulation(const std::string& prefsID);
    static void failNextForSimulation(const std::string& operation, int times = 1);
    static FNCallRecorder& recorder();

private:
    explicit NRPreferences(std::string prefsID) : prefsID_(std::move(prefsID)) {}
    static bool proceed(const std::string& operation, std::vector<FNValue> arguments = {});

    const std::string prefsID_;
    FNValue pending_;
    bool changed_ = false;
};
