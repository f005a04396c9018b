#include "toolkit/PWApplication.h"

#include "compositing/LYTransaction.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "toolkit/PWDevice.h"

bool PWApplication::runTest(const std::string& name, const FNValue& options)
{
    (void)options;
    FNLog("No performance test named %@", name);
    return false;
}

void PWApplication::_recordTestReport(std::string kind, const std::string& test, std::string subTest, FNValue results)
{
    testReports_.push_back({std::move(kind), test, std::move(subTest), std::move(results)});
}

void PWApplication::startedTest(const std::string& name)
{
    runningTests_.insert(name);
    _recordTestReport("started", name);
}

void PWApplication::startedIPTest(const std::string& name)
{
    runningTests_.insert(name);
    _recordTestReport("startedIP", name);
}

void PWApplication::finishedTest(const std::string& name)
{
    finishedTestExtraResultsWaitForNotificationWithTeardownBlock(name, FNValue(), {}, nullptr);
}

void PWApplication::finishedTestExtraResults(const std::string& name, const FNValue& results)
{
    finishedTestExtraResultsWaitForNotificationWithTeardownBlock(name, results, {}, nullptr);
}

void PWApplication::finishedTestExtraResultsWithTeardownBlock(const std::string& name, const FNValue& results,
                                                              std::function<void()> teardown)
{
    finishedTestExtraResultsWaitForNotificationWithTeardownBlock(name, results, {}, std::move(teardown));
}

void PWApplication::finishedTestWaitForCommitExtraResultsWithTeardownBlock(const std::string& name, bool waitForCommit,
                                                                           const FNValue& results,
                                                                           std::function<void()> teardown)
{
    if (!waitForCommit) {
        finishedTestExtraResultsWaitForNotificationWithTeardownBlock(name, results, {}, std::move(teardown));
        return;
    }
    std::weak_ptr<PWApplication> weakSelf = std::static_pointer_cast<PWApplication>(shared_from_this());
    performBlockAfterLYTransactionCommits([weakSelf, name, results, teardown = std::move(teardown)]() mutable {
        if (auto self = weakSelf.lock())
            self->finishedTestExtraResultsWaitForNotificationWithTeardownBlock(name, results, {}, std::move(teardown));
    });
}

void PWApplication::finishedTestExtraResultsWaitForNotificationWithTeardownBlock(const std::string& name, const FNValue& results,
                                                                                 const std::string& notification,
                                                                                 std::function<void()> teardown)
{
    if (notification.empty()) {
        _endMeasurement(name, results, std::move(teardown));
        return;
    }
    // The measurement runs on until the notice; the test counts as running till then.
    auto observation = std::make_shared<std::shared_ptr<FNNotificationObservation>>();
    std::weak_ptr<PWApplication> weakSelf = std::static_pointer_cast<PWApplication>(shared_from_this());
    *observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        notification, nullptr, nullptr,
        [weakSelf, observation, name, results, teardown = std::move(teardown)](const std::shared_ptr<FNNotification>&) mutable {
            auto self = weakSelf.lock();
            if (!self || !*observation || !(*observation)->isValid())
                return;
            (*observation)->invalidate();
            std::erase(self->testEndObservations_, *observation);
            self->_endMeasurement(name, results, std::move(teardown));
        });
    testEndObservations_.push_back(*observation);
}

void PWApplication::_endMeasurement(const std::string& name, const FNValue& results, std::function<void()> teardown)
{
    runningTests_.erase(name);
    _recordTestReport("finished", name, {}, results);
    if (teardown)
        FNQueue::main()->async(std::move(teardown));
}

void PWApplication::failedTest(const std::string& name)
{
    failedTestWithResults(name, FNValue());
}

void PWApplication::failedTestWithFailure(const std::string& name, const std::string& failure)
{
    failedTestWithResults(name, FNValue::dictionary({{"failure", FNValue(failure)}}));
}

void PWApplication::failedTestWithResults(const std::optional<std::string>& name, const FNValue& results)
{
    if (name) {
        runningTests_.erase(*name);
        _recordTestReport("failed", *name, {}, results);
        return;
    }
    // Nothing running, nothing to fail: an application crashing outside a test reports nothing.
    const std::set<std::string> running = std::move(runningTests_);
    runningTests_.clear();
    for (const std::string& test : running)
        _recordTestReport("failed", test, {}, results);
}

void PWApplication::startedSubTestForTest(const std::string& subTest, const std::string& test)
{
    _recordTestReport("startedSubTest", test, subTest);
}

void PWApplication::finishedSubTestForTest(const std::string& subTest, const std::string& test)
{
    _recordTestReport("finishedSubTest", test, subTest);
}

void PWApplication::startKTRCRecording(const std::string& name)
{
    _recordTestReport("sampling", name, "start");
}

void PWApplication::stopKTRCRecording()
{
    _recordTestReport("sampling", {}, "stop");
}

bool PWApplication::rotateIfNeeded(int orientation)
{
    auto device = PWDevice::currentDevice();
    if (device->orientation() == orientation)
        return false;
    device->setOrientationAnimated(orientation, true);
    return true;
}

void PWApplication::performBlockAfterLYTransactionCommits(std::function<void()> block)
{
    // With nothing changed yet there is still a commit to wait for: the one opened now.
    LYTransaction::activate();
    LYTransaction::setCompletionBlock(std::move(block));
}
