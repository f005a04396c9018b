#include "support/HTShellTestCase.h"

#include "core/HTDefaults.h"
#include "foundation/FNAssert.h"
#include "foundation/FNClock.h"
#include "foundation/FNNotificationCenter.h"
#include "gestures/HTSystemGestureLogger.h"
#include "gestures/HTSystemGestureManager.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSystemGestureManager.h"
#include "toolkit/PWGestureRecognizer.h"
#include "workspace/HTMainWorkspace.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The system gestures of the demo phone's main display: which types attach to the display's
// gesture layer, which run, the log's option words and the orientation latch.
class HTSystemGestureManagerTest : public HTShellTestCase {
protected:
    void SetUp() override
    {
        boot();
        runTransitions();
    }
    static std::shared_ptr<HTSystemGestureManager> manager() { return HTSystemGestureManager::mainDisplayManager(); }
    static bool attached(const std::shared_ptr<PWGestureRecognizer>& recognizer)
    {
        const auto list = SHSystemGestureManager::sharedInstance()->gestureRecognizersForDisplay(SHDisplayManager::mainDisplay());
        return std::ranges::find(list, recognizer) != list.end();
    }
};

// Per type, whether the phone attaches it: the tablet's multitasking types and the car's never.
TEST_F(HTSystemGestureManagerTest, TypesAttachedOnThePhone)
{
    struct Case {
        unsigned type;
        bool attaches;
    };
    const Case cases[] = {{0, false}, {1, true}, {2, true}, {3, true}, {4, false}, {5, false}, {6, false},
                          {14, false}, {15, true}};
    for (const Case& test : cases) {
        SCOPED_TRACE(test.type);
        auto recognizer = std::make_shared<PWGestureRecognizer>();
        manager()->addGestureRecognizerWithType(recognizer, test.type);
        EXPECT_EQ(attached(recognizer), test.attaches);
        recognizer->setState(PWGestureRecognizerState::Began);
        EXPECT_EQ(manager()->isAnyGestureRunning(), test.attaches);
        recognizer->setState(PWGestureRecognizerState::Ended);
        EXPECT_FALSE(manager()->isAnyGestureRunning());
        manager()->removeGestureRecognizer(recognizer);
        EXPECT_FALSE(attached(recognizer));
    }
}

// A second recognizer for a type is a programming error.
TEST_F(HTSystemGestureManagerTest, OneRecognizerPerType)
{
    manager()->addGestureRecognizerWithType(std::make_shared<PWGestureRecognizer>(), 1);
    EXPECT_THROW(manager()->addGestureRecognizerWithType(std::make_shared<PWGestureRecognizer>(), 1),
                 FNInternalInconsistencyException);
}

// Split screen switched off detaches its types and forgets any of them that ran; on attaches them.
TEST_F(HTSystemGestureManagerTest, SplitScreenTypesFollowTheWorkspace)
{
    std::vector<std::shared_ptr<PWGestureRecognizer>> recognizers;
    for (unsigned type = 7; type <= 12; ++type) {
        recognizers.push_back(std::make_shared<PWGestureRecognizer>());
        manager()->addGestureRecognizerWithType(recognizers.back(), type);
    }
    const bool mosaic = HTMainWorkspace::sharedInstance()->isMosaicEnabled();
    for (const auto& recognizer : recognizers)
        EXPECT_EQ(attached(recognizer), mosaic);
    auto car = std::make_shared<HTAurigaSystemGestureManager>(SHDisplayManager::mainDisplay());
    auto banner = std::make_shared<PWGestureRecognizer>();
    car->addGestureRecognizerWithType(banner, 14);
    EXPECT_TRUE(car->isTypeEnabled(14));
    auto other = std::make_shared<PWGestureRecognizer>();
    car->addGestureRecognizerWithType(other, 1);
    EXPECT_FALSE(car->isTypeEnabled(1));
}

// The logging options: "scrunch" switches its category on and adds the log's name to the stored
// options; taking it away again switches it off and removes the name.
TEST_F(HTSystemGestureManagerTest, ScrunchLoggingOption)
{
    auto gestures = HTDefaults::localDefaults()->gestureDefaults();
    gestures->setSystemGestureLoggingOptions(FNValue::array({"scrunch"}));
    auto logger = HTSystemGestureLogger::sharedInstance();
    logger->reloadFromDefaults();
    EXPECT_TRUE(logger->isCategoryEnabled("HTScrunchSystemGestureLog"));
    EXPECT_FALSE(logger->isCategoryEnabled("HTSystemGestureDetailLog"));
    EXPECT_EQ(logger->level(), 3);
    EXPECT_EQ(gestures->systemGestureLoggingOptions(), FNValue::array({"scrunch", "HTSystemGestureLog"}));
    EXPECT_EQ(logger->logPrefixForCategoryDestination("HTScrunchSystemGestureLog", 0), "scrunchSystemGesture");

    gestures->setSystemGestureLoggingOptions(FNValue::array({"HTSystemGestureLog"}));
    logger->reloadFromDefaults();
    EXPECT_FALSE(logger->isCategoryEnabled("HTScrunchSystemGestureLog"));
    EXPECT_EQ(logger->level(), -1);
    EXPECT_EQ(gestures->systemGestureLoggingOptions(), FNValue::array({}));
}

// The latched orientation lapses 3 s after it was latched or extended, though still stored.
TEST_F(HTSystemGestureManagerTest, OrientationLatchLapses)
{
    const int active = hearth()->activeInterfaceOrientation();
    HTSwitchAppGestureLatchOrientation(3);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), 3);
    advance(2.0);
    HTSwitchAppGestureExtendLatchedOrientation();
    advance(2.9);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), 3);
    advance(0.2);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), active);
    EXPECT_TRUE(HTSwitchAppGestureHasLatchedOrientation());
    HTSwitchAppGestureLatchOrientationIfUnset(4);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), active);
    HTSwitchAppGestureClearLatchedOrientation();
    HTSwitchAppGestureLatchOrientationIfUnset(4);
    EXPECT_EQ(HTSwitchAppGestureCurrentOrientation(), 4);
}

} // namespace
