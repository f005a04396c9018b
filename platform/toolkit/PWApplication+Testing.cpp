/*
 * Runs named tests from URLs and keeps a log of their progress. A URL that passes the build check
 * and parses becomes a name and options for runTest; the started, finished and failed calls then
 * add and remove names in runningTests_ and append reports to testReports_. The finishing variants
 * meet in one method, which ends the measurement at once or on a notification, and the failing
 * variants meet in failedTestWithResults. An end may also be put off until a layer transaction
 * commits.
 */
#include "toolkit/PWApplication.h"

#include "compositing/LYTransaction.h"
#include "deviceproperties/DQDeviceProperties.h"

#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNQueue.h"
#include "foundation/FNURLScheme.h"
#include "toolkit/PWDevice.h"

#include <optional>
#include <string_view>
#include <utility>

// This version knows no test, so it logs the name and answers false; handleTestURL does not look
// at the answer.
bool PWApplication::runTest(const std::string& name, const FNValue& options)
{
    (void)options;
    FNLog("No performance test named %@", name);
    return false;
}

namespace {

constexpr std::string_view kTestURLScheme = "pwtest";

// The test's name and its options, or nothing for a URL that is no test URL.
std::optional<std::pair<std::string, FNValue>> parseTestURL(const std::string& url)
{
    if (FNLowercasedURLScheme(url) != kTestURLScheme)
        return std::nullopt;
    std::string rest = url.substr(kTestURLScheme.size() + 1);
    if (rest.starts_with("//"))
        rest.erase(0, 2);
    const auto query = rest.find('?');
    // Without a query, the position is npos and substr takes the whole rest as the name.
    std::string name = rest.substr(0, query);
    if (name.empty() || name.find('/') != std::string::npos)
        return std::nullopt;
    FNValue options = FNValue::dictionary();
    if (query != std::string::npos) {
        std::string_view items = std::string_view(rest).substr(query + 1);
        while (!items.empty()) {
            const auto end = items.find('&');
            const std::string_view item = items.substr(0, end);
            const auto equals = item.find('=');
            // Skips empty items, as between two ampersands, and items with an empty key such as
            // "=3". Only the first equals sign splits, so "a=b=c" gives a the value "b=c".
            if (equals != 0 && !item.empty())
                options.set(std::string(item.substr(0, equals)),
                            equals == std::string_view::npos ? std::string() : std::string(item.substr(equals + 1)));
            items = end == std::string_view::npos ? std::string_view() : items.substr(end + 1);
        }
    }
    return std::make_pair(std::move(name), std::move(options));
}

} // namespace

bool PWApplication::_shouldHandleTestURL(const std::string& url) const
{
    // The build answer is asked first: where it is false, no URL counts as a test URL, however
    // well formed.
    return DQGetBoolAnswer("InternalBuild") && parseTestURL(url).has_value();
}

void PWApplication::handleTestURL(const std::string& url)
{
    if (!_shouldHandleTestURL(url)) {
        FNLog("Not a test URL: %@", url);
        return;
    }
    // The check above has parsed this same URL, so there is a value to take. Binding by value
    // moves the pair out of the temporary optional, which is gone after this statement.
    auto [name, options] = *parseTestURL(url);
    runTest(name, options);
}

void PWApplication::_recordTestReport(std::string kind, const std::string& test, std::string subTest, FNValue results)
{
    testReports_.push_back({std::move(kind), test, std::move(subTest), std::move(results)});
}

void PWApplication::startedTest(const std::string& name)
{
    // The running tests are a set: starting a name twice leaves one entry to finish, though both
    // starts are reported.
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
    // The block holds the application weakly, so if the application is gone by the commit, neither
    // the finished report nor the teardown happens.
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
    // The block must reach its own observation, which exists only once addObserverForName returns.
    // It therefore captures a shared holder that is filled in by the assignment below.
    std::weak_ptr<PWApplication> weakSelf = std::static_pointer_cast<PWApplication>(shared_from_this());
    *observation = FNNotificationCenter::defaultCenter()->addObserverForName(
        notification, nullptr, nullptr,
        [weakSelf, observation, name, results, teardown = std::move(teardown)](const std::shared_ptr<FNNotification>&) mutable {
            auto self = weakSelf.lock();
            // An invalidated observation means the end was already handled, so a repeated
            // notification neither reports the test twice nor uses the moved-from teardown.
            if (!self || !*observation || !(*observation)->isValid())
                return;
            (*observation)->invalidate();
            std::erase(self->testEndObservations_, *observation);
            self->_endMeasurement(name, results, std::move(teardown));
        });
    // Several tests may be waiting at once, so the pending observations are kept in a list, and
    // each is erased when its notification comes.
    testEndObservations_.push_back(*observation);
}

void PWApplication::_endMeasurement(const std::string& name, const FNValue& results, std::function<void()> teardown)
{
    // The test stops counting as running and its report is recorded before the teardown is queued.
    // The teardown goes through the main queue rather than being called directly from here.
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

// With a name, fails that test, even one that is not marked as running. Without one, fails
// whatever is running: with "a" and "b" under way, two reports carry the same results.
void PWApplication::failedTestWithResults(const std::optional<std::string>& name, const FNValue& results)
{
    if (name) {
        runningTests_.erase(*name);
        _recordTestReport("failed", *name, {}, results);
        return;
    }
    // Nothing running, nothing to fail: an application crashing outside a test reports nothing.
    const std::set<std::string> running = std::move(runningTests_);
    // A moved-from set is valid but its contents are unspecified; clearing makes sure that no test
    // still counts as running.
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
    // Sampling reports put "start" or "stop" in the sub-test's place; the stop report has an empty
    // test name, as its caller gives none.
    _recordTestReport("sampling", name, "start");
}

void PWApplication::stopKTRCRecording()
{
    _recordTestReport("sampling", {}, "stop");
}

bool PWApplication::rotateIfNeeded(int orientation)
{
    auto device = PWDevice::currentDevice();
    // False means the device already has the orientation and no turn follows, so a caller should
    // not wait for one.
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
