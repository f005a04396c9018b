// The performance scenarios of the application switcher: its presentation, its dismissal and a
// scroll through the deck and back.
#include "core/Hearth.h"

#include "core/HTUIController.h"
#include "foundation/FNClock.h"
#include "foundation/FNQueue.h"
#include "switcher/HTDeckSwitcherViewController.h"
#include "switcher/HTMainSwitcherViewController.h"

#include <memory>
#include <string>

namespace {

constexpr const char* kHearthSwitcherBringupTest = "AppSliderBringup";
constexpr const char* kHearthSwitcherDismissTest = "AppSliderDismiss";
constexpr const char* kHearthSwitcherScrollTest = "AppSliderScroll";
// How long the main thread is held between the cold and the warm scroll, so the warm one starts
// from a settled deck with nothing else run meanwhile.
constexpr double kHearthSwitcherScrollRest = 1.0;

bool HearthSwitcherTestsSwitcherShowing()
{
    auto ui = HTUIController::sharedInstanceIfExists();
    return ui && ui->isAppSwitcherShowing();
}

// The deck the switcher shows now, if any.
std::shared_ptr<HTDeckSwitcherViewController> HearthSwitcherTestsShownDeck()
{
    if (!HearthSwitcherTestsSwitcherShowing())
        return nullptr;
    return std::dynamic_pointer_cast<HTDeckSwitcherViewController>(HTMainSwitcherViewController::sharedInstance()->_contentViewController());
}

} // namespace

// The switcher ends "delay", and later "animation" and the test, as its presentation starts and ends.
void Hearth::_runAppSwitcherBringupTest()
{
    startedTest(kHearthSwitcherBringupTest);
    if (HearthSwitcherTestsSwitcherShowing()) {
        failedTest(kHearthSwitcherBringupTest);
        return;
    }
    startedSubTestForTest("delay", kHearthSwitcherBringupTest);
    // A refused request would never present, and the harness would wait for good.
    if (!HTMainSwitcherViewController::sharedInstance()->activateSwitcherNoninteractively())
        failedTest(kHearthSwitcherBringupTest);
}

// The switcher finishes the test when its dismissal completes.
void Hearth::_runAppSwitcherDismissTest()
{
    startedTest(kHearthSwitcherDismissTest);
    if (!HearthSwitcherTestsSwitcherShowing()) {
        failedTest(kHearthSwitcherDismissTest);
        return;
    }
    if (!HTMainSwitcherViewController::sharedInstance()->dismissSwitcherNoninteractively())
        failedTest(kHearthSwitcherDismissTest);
}

void Hearth::_runScrollAppSwitcherTest(const FNValue& options)
{
    if (!HearthSwitcherTestsSwitcherShowing()) {
        startedTest(kHearthSwitcherScrollTest);
        failedTest(kHearthSwitcherScrollTest);
        return;
    }
    const long index = long(options["index"].integerValue());
    startedTest(kHearthSwitcherScrollTest);
    startedSubTestForTest("cold", kHearthSwitcherScrollTest);
    auto deck = HearthSwitcherTestsShownDeck();
    if (!deck) {
        failedTest(kHearthSwitcherScrollTest);
        return;
    }
    std::weak_ptr<Hearth> weakSelf = std::static_pointer_cast<Hearth>(shared_from_this());
    std::weak_ptr<HTDeckSwitcherViewController> weakDeck = deck;
    deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(
        index < 0 ? 0 : std::size_t(index), true, [weakSelf, weakDeck](bool) {
            auto self = weakSelf.lock();
            if (!self)
                return;
            self->finishedSubTestForTest("cold", kHearthSwitcherScrollTest);
            FNClock::current().blockCallingThread(kHearthSwitcherScrollRest);
            FNQueue::main()->async([weakSelf, weakDeck] {
                auto self = weakSelf.lock();
                if (!self)
                    return;
                self->startedSubTestForTest("warm", kHearthSwitcherScrollTest);
                // A switcher put away during the rest leaves no deck to scroll back.
                auto deck = weakDeck.lock();
                if (!deck || deck != HearthSwitcherTestsShownDeck()) {
                    self->failedTest(kHearthSwitcherScrollTest);
                    return;
                }
                deck->_updateScrollViewContentOffsetToCenterIndexAnimatedCompletion(0, true, [weakSelf](bool) {
                    if (auto self = weakSelf.lock()) {
                        self->finishedSubTestForTest("warm", kHearthSwitcherScrollTest);
                        self->finishedTest(kHearthSwitcherScrollTest);
                    }
                });
            });
        });
}
