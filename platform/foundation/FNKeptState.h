#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNValue.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>

class FNSavedFile;

// What a simulated service of the device keeps across a restart, as the real service keeps it: a
// property list of its own among the device's preferences ("<domain>.plist"), kept as every saved
// file is kept (FNSavedFile) and written as soon as it changes. A value of another kind than the
// service keeps is ignored with a log line, and a damaged file is set aside, so the service starts
// as a new device would. Without a device (a layer's own tests) nothing is kept. Thread-safe.
class FNKeptState : public FNObject {
public:
    explicit FNKeptState(std::string domain);
    ~FNKeptState() override;

    std::optional<bool> boolForKey(const std::string& key) const;
    // A number within [minimum, maximum]; any other value is ignored.
    std::optional<double> numberForKey(const std::string& key, double minimum, double maximum) const;
    // The value as stored (null when there is none), for a service that checks it itself.
    FNValue objectForKey(const std::string& key) const;
    // Keeps the value (null removes it) and writes the domain at once.
    void setObjectForKey(const FNValue& value, const std::string& key);
    // Reports a stored value the service cannot use.
    void noteIgnoredValueForKey(const std::string& key, const FNValue& value) const;

private:
    const std::string domain_;
    mutable std::mutex mutex_;
    std::unique_ptr<FNSavedFile> file_; // none without a device
    FNValue values_ = FNValue::dictionary();
};
