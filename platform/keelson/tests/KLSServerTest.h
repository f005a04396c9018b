/*
 * Gives the keelson tests a common fixture and a notification recorder. The fixture installs a
 * virtual clock and resets the shared server before each test body. The recorder receives on the
 * main queue, so a test has to let that queue run before it reads the deliveries.
 */
#pragma once

#include "foundation/FCNotifyCenter.h"
#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "keelson/KLSServerSimulation.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSDisplaySimulation.h"
#include "keelson/KLSInputSimulation.h"
#include "keelson/KLSOrientationSimulation.h"
#include "keelson/KLSProximitySimulation.h"
#include "keelson/KLSSwitchesSimulation.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A freshly started server on a virtual clock.
class KLSServerTest : public testing::Test {
protected:
    void SetUp() override
    {
        server->resetForTesting();
        FCNotifyCenter::sharedInstance()->clearRecordForTesting();
    }

    static double now() { return FNClock::current().uptime(); }

    // Declared before the server because members are built in order: a server started by the next
    // line already counts from the virtual clock.
    FNVirtualClockScope clock;
    std::shared_ptr<KLSServerSimulation> server = KLSServerSimulation::sharedInstance();
};

// Observes system-wide notifications as the shell does, on the main queue, and keeps each delivery
// with the uptime it arrived at and the name's state then.
class KLSNotificationRecorder {
public:
    struct Delivery {
        std::string name;
        double uptime;
        std::uint64_t state;
    };

    explicit KLSNotificationRecorder(const std::vector<std::string>& names)
    {
        auto center = FCNotifyCenter::sharedInstance();
        // The name is captured by copy, since the callback outlives the loop and the caller's
        // vector.
        for (const std::string& name : names)
            tokens_.push_back(*center->registerDispatch(name, FNQueue::main(), [this, name](int token) {
                // The state is read on delivery, not on posting; a state that can't be read counts
                // as 0.
                deliveries_.push_back(
                    {name, FNClock::current().uptime(), FCNotifyCenter::sharedInstance()->getState(token).value_or(0)});
            }));
    }
    ~KLSNotificationRecorder()
    {
        // The callbacks hold this recorder's address, so they are cancelled before it goes;
        // copying is deleted for the same reason.
        for (int token : tokens_)
            FCNotifyCenter::sharedInstance()->cancel(token);
    }
    KLSNotificationRecorder(const KLSNotificationRecorder&) = delete;

    const std::vector<Delivery>& deliveries() const { return deliveries_; }
    std::vector<std::string> names() const
    {
        std::vector<std::string> names;
        for (const Delivery& delivery : deliveries_)
            names.push_back(delivery.name);
        return names;
    }
    // Drops what was heard but keeps the registrations, so recording goes on.
    void clear() { deliveries_.clear(); }

private:
    std::vector<int> tokens_;
    std::vector<Delivery> deliveries_;
};
