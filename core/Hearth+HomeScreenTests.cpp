// The performance scenarios of the home screen's pages and of search: pulled down, left of the
// first page, typed into and scrolled. The folder view carries the page scrolls on at the end of
// each page scroll.
#include "core/Hearth.h"

#include "core/HTLumenFeatureSwitches.h"
#include "foundation/FNNotification.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTFolderView.h"
#include "homescreen/HTIconController.h"
#include "searchui/LMUISearchHeader.h"
#include "searchui/LMUISearchViewController.h"
#include "testrecipes/HTApplicationTestingManager.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScrollView.h"
#include "toolkit/PWTextField.h"

#include <string>

namespace {

std::string HearthHomeScreenTestName()
{
    return HTApplicationTestingManager::sharedInstance()->currentTestName().value_or("");
}

} // namespace

void Hearth::_runScrollIconListTest()
{
    auto icons = HTIconController::sharedInstance();
    auto testing = HTApplicationTestingManager::sharedInstance();
    const std::string test = testing->currentTestName().value_or("");
    auto& walk = performanceTestState_;
    icons->scrollToIconListAtIndexAnimate(walk.iconListCurrentPage, false);
    walk.iconListCurrentPage += walk.iconListStep;
    const std::string page =
        "scrollPage" + std::to_string(walk.iconListCurrentPage - walk.iconListStep) + "to" + std::to_string(walk.iconListCurrentPage);
    testing->setScrollTestActiveSubtest(page);
    startedTest(test);
    icons->scrollToIconListAtIndexAnimate(walk.iconListCurrentPage, true);
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    FNQueue::main()->async([weakSelf, test, page] {
        if (auto self = weakSelf.lock()) {
            self->startedSubTestForTest("scrollPageAggregate", test);
            self->startedSubTestForTest(page, test);
        }
    });
}

void Hearth::_runLumenSwipeLeft()
{
    auto icons = HTIconController::sharedInstance();
    icons->scrollToIconListAtIndexAnimate(0, false);
    startedTest(HTApplicationTestingManager::sharedInstance()->currentTestName().value_or(""));
    // The folder view finishes the test when its scroll to the search page ends.
    if (HTLumenOnMinusPageEnabled())
        icons->presentLumenFromEdgeFromBreadcrumbAnimated(8, false, true);
    else
        failedTestWithFailure("LumenSwipeLeft", "Lumen on -1 not supported on this device.");
}

void Hearth::_runLumenPulldownTest()
{
    const std::string test = HearthHomeScreenTestName();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    installNotificationObserverForNotificationNameForOneNotificationUsingBlock(PWKeyboardDidShowNotification, true, [weakSelf](const auto&) {
        if (auto self = weakSelf.lock())
            self->_endLumenPulldownTest();
    });
    installNotificationObserverForNotificationNameForOneNotificationUsingBlock(PWKeyboardWillShowNotification, true,
                                                                              [weakSelf, test](const auto&) {
                                                                                  if (auto self = weakSelf.lock())
                                                                                      self->finishedSubTestForTest("keyboardWillShow", test);
                                                                              });
    auto icons = HTIconController::sharedInstance();
    icons->scrollToIconListAtIndexAnimate(0, false);
    startedTest(test);
    startedSubTestForTest("keyboardWillShow", test);
    icons->presentLumenFromEdgeFromBreadcrumbAnimated(1, false, true);
}

void Hearth::_endLumenPulldownTest()
{
    if (!isRunningTest("LumenPulldown"))
        return;
    finishedTestWaitForCommitExtraResultsWithTeardownBlock("LumenPulldown", true, FNValue(), [] {
        FNQueue::main()->asyncAfter(1.0, [] { HTIconController::sharedInstance()->dismissLumenAnimated(true); });
    });
}

void Hearth::_bringUPLumen(std::function<void()> block)
{
    installNotificationObserverForNotificationNameForOneNotificationUsingBlock(HTFolderViewDidEndScrollingNotification, true,
                                                                              [block](const auto&) {
                                                                                  if (block)
                                                                                      block();
                                                                              });
    auto icons = HTIconController::sharedInstance();
    icons->scrollToIconListAtIndexAnimate(0, false);
    icons->presentLumenFromEdgeFromBreadcrumbAnimated(8, false, true);
}

void Hearth::_runSearchOnCompletion(const std::string& text, std::function<void()> block)
{
    const std::string test = HearthHomeScreenTestName();
    auto search = LMUISearchViewController::sharedInstance();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    installNotificationObserverForNotificationNameForOneNotificationUsingBlock(LMUISearchResultDidLoadNotification, true,
                                                                              [weakSelf, test, block](const auto&) {
                                                                                  auto self = weakSelf.lock();
                                                                                  if (!self)
                                                                                      return;
                                                                                  self->finishedSubTestForTest("SearchResulWillShow", test);
                                                                                  if (block)
                                                                                      block();
                                                                              });
    search->searchHeader()->searchField()->setText(text);
    startedSubTestForTest("SearchResulWillShow", test);
    search->_searchFieldEditingChanged();
}

void Hearth::_runSearchTest(const FNValue& options)
{
    const std::string test = HearthHomeScreenTestName();
    const std::string text = options["SearchText"].stringValue();
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    _bringUPLumen([weakSelf, test, text] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->installNotificationObserverForNotificationNameForOneNotificationUsingBlock(
            PWKeyboardDidShowNotification, true, [weakSelf, test, text](const auto&) {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                self->startedTest(test);
                self->_runSearchOnCompletion(text, [weakSelf, test] {
                    auto self = weakSelf.lock();
                    if (!self)
                        return;
                    self->finishedTestExtraResultsWithTeardownBlock(test, FNValue(), [] {
                        auto search = LMUISearchViewController::sharedInstance();
                        search->searchHeader()->searchField()->setText("");
                        search->searchHeader()->updatePlaceholder();
                        FNQueue::main()->async(
                            [] { LMUISearchViewController::sharedInstance()->_dismissAnimatedCompletionBlock(false, nullptr); });
                    });
                });
            });
        LMUISearchViewController::sharedInstance()->_setShowingKeyboard(true);
    });
}

void Hearth::_runScrollSearchResultsTest(const FNValue& options)
{
    const std::string test = HearthHomeScreenTestName();
    const std::string text = options["SearchText"].stringValue();
    const long iterations = _integerTestOption(options, "iterations");
    const long delta = _integerTestOption(options, "delta");
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    _bringUPLumen([weakSelf, test, text, iterations, delta] {
        auto self = weakSelf.lock();
        if (!self)
            return;
        self->installNotificationObserverForNotificationNameForOneNotificationUsingBlock(
            PWKeyboardDidShowNotification, true, [weakSelf, test, text, iterations, delta](const auto&) {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                self->_runSearchOnCompletion(text, [weakSelf, test, iterations, delta] {
                    auto self = weakSelf.lock();
                    if (!self)
                        return;
                    LMUISearchViewController::sharedInstance()->_searchFieldReturnPressed();
                    // The results settle before their list is swept.
                    self->installNotificationObserverForNotificationNameForOneNotificationUsingBlock(
                        LMUISearchResultDidLoadNotification, true, [test, iterations, delta](const auto&) {
                            FNQueue::main()->asyncAfter(4.0, [test, iterations, delta] {
                                LMUISearchViewController::sharedInstance()->searchTableView()->_performScrollTestIterationsDelta(
                                    test, iterations, delta);
                            });
                        });
                });
            });
        LMUISearchViewController::sharedInstance()->_setShowingKeyboard(true);
    });
}
