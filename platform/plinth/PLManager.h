#pragma once

#include "foundation/FNCallRecorder.h"
#include "foundation/FNObject.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// Where the fingerprint sensor's framework lies on a device that has one.
inline constexpr const char* kPLFrameworkPath = "/System/Library/PrivateFrameworks/Plinth.framework";
// What removing an identity the sensor does not hold answers.
inline constexpr int kPLErrorNoSuchIdentity = 2;

// The fingerprint sensor's framework of the simulated device, loaded at run time: present only
// where the device carries the framework. Its manager holds the enrolled identities (by their
// identifiers, in enrolment order) and takes the timestamps of fingerprint events. Any thread.
class PLManager : public FNObject {
public:
    // Whether the framework can be loaded on the device now.
    static bool isFrameworkLoadable();
    // The manager, or nullptr where the framework cannot be loaded.
    static std::shared_ptr<PLManager> manager();

    std::vector<std::string> identities() const;
    // 0 once the identity is gone; an error code (it stays) otherwise.
    int removeIdentity(const std::string& identity);
    // An event's index handed over by whoever watches the sensor (recorded).
    void timestampEvent(unsigned index);

    // The simulated sensor: a finger enrolled, and the next removal of an identity failing.
    void enrollIdentityForSimulation(const std::string& identity);
    void failNextRemovalForSimulation(const std::string& identity, int error);
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const { return recorder_.callsNamed(name); }

private:
    mutable std::mutex mutex_;
    std::vector<std::string> identities_;
    std::map<std::string, int, std::less<>> failures_;
    mutable FNCallRecorder recorder_;
};
