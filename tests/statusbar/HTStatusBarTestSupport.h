#pragma once

#include "core/HTDefaults.h"
#include "core/HTStatusBarishLogger.h"
#include "deviceproperties/DQDeviceProperties.h"
#include "foundation/FNClock.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "foundation/FNTimeZone.h"
#include "foundation/FNUserDefaults.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "statusbar/HTStatusBarStateAggregator.h"
#include "statusbar/HTStatusBarStateAggregatorPosting.h"
#include "telephony/HTTelephonyManager.h"
#include "telephony/TYRegistration.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// The simulated radio reports a ready SIM registered with its operator on LTE; the telephony
// manager (made here if need be) has taken it in when this returns.
inline void HTReportRadioInService(const std::string& operatorName = "Hearth Mobile", int bars = 3)
{
    // The status bar listens from the start, as in the shell.
    HTStatusBarStateAggregator::sharedInstance();
    HTTelephonyManager::sharedTelephonyManager();
    TYSimulatedRadio::sharedInstance()->reportInService(operatorName, bars);
    FNRunLoopTesting::runUntilIdleForTesting();
}

// Writes down every call of the aggregator's posting protocol, one line each.
class HTRecordingPostingObserver : public HTStatusBarStateAggregatorPosting {
public:
    void statusBarStateAggregatorDidStartPost(HTStatusBarStateAggregator&) override { events.push_back("start"); }
    void statusBarStateAggregatorDidVisitItemWithUpdatesToData(HTStatusBarStateAggregator&, int item, bool updates,
                                                               const HTStatusBarData&) override
    {
        events.push_back(FNFormat("visit %i %@", item, updates ? "YES" : "NO"));
    }
    void statusBarStateAggregatorDidUpdateNonItemData(HTStatusBarStateAggregator&, const HTStatusBarData&) override
    {
        events.push_back("non-item");
    }
    void statusBarStateAggregatorDidFinishPostWithDataActions(HTStatusBarStateAggregator&, const HTStatusBarData& data,
                                                              std::uint32_t actions) override
    {
        events.push_back(FNFormat("finish %u", actions));
        last = data;
        if (onFinish)
            onFinish();
    }

    std::size_t count(const std::string& prefix) const
    {
        std::size_t n = 0;
        for (const auto& event : events)
            n += event.rfind(prefix, 0) == 0;
        return n;
    }

    std::vector<std::string> events;
    HTStatusBarData last{};
    std::function<void()> onFinish;
};

// A device of its own on the virtual clock, the log captured and the status-bar log written to
// it at level 3.
class HTStatusBarTestCase : public testing::Test {
protected:
    HTStatusBarTestCase()
    {
        HTDefaults::localDefaults()->statusBarDefaults()->setStatusBarLogLevel(SHFileLoggerDestinationSystemLog);
        auto logger = HTStatusBarishLogger::sharedInstance();
        logger->reloadFromDefaults();
        logger->_setLevel(3);
        // The device is a phone.
        for (const char* capability : {"CellularTelephonyCapability", "contains-cellular-radio", "cellular-data"})
            DQSetAnswerForTesting(capability, true);
    }
    static void setTimeZone(const std::string& name)
    {
        FNUserDefaults::globalDomain()->setObjectForKey(FNValue(name), kFNGlobalPreferencesTimeZoneKey);
    }
    void runUntilIdle() { FNRunLoopTesting::runUntilIdleForTesting(); }
    void advance(double seconds) { FNRunLoopTesting::advanceTimeForTesting(seconds); }
    std::shared_ptr<HTStatusBarStateAggregator> aggregator() { return HTStatusBarStateAggregator::sharedInstance(); }
    // A new observer that has taken in the record's first post.
    std::shared_ptr<HTRecordingPostingObserver> observe()
    {
        auto observer = std::make_shared<HTRecordingPostingObserver>();
        aggregator()->addPostingObserver(observer);
        observer->events.clear();
        return observer;
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    FNLogCapture log_;
};
