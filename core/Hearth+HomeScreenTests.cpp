// The performance scenarios of the home screen's pages and of search left of the first page. The
// folder view carries them on at the end of each page scroll.
#include "core/Hearth.h"

#include "core/HTLumenFeatureSwitches.h"
#include "foundation/FNQueue.h"
#include "homescreen/HTIconController.h"
#include "testrecipes/HTApplicationTestingManager.h"

#include <string>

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
