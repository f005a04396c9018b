/*
 * Feeds hand-picked progress values to a presentation manager and checks what reaches its search
 * host. Each test builds a manager over a host, sends updates one at a time, then reads the
 * manager's state and the host's fade, progress or visibility. Order matters, because an update is
 * judged against the state and progress the previous one left. Notices arrive through the shared
 * default center, so a counter has to exist before the first update it should hear.
 */
#include "core/HTNotifications.h"
#include "foundation/FNNotification.h"
#include "foundation/FNNotificationCenter.h"
#include "homescreen/root/HTSearchViewController.h"
#include "homescreen/root/HTSearchViewPresentationManager.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace {

using Manager = HTSearchViewPresentationManager;

// Counts the notices the search host sends while a test runs.
class SearchNoticeCounter {
public:
    // The callbacks capture this, so the counter must stay at one address while they are
    // registered; a copied or moved counter would not receive their counts.
    SearchNoticeCounter()
    {
        for (const char* name : {HTLumenWillAppearNotification, HTLumenWillDismissNotification,
                                 HTSearchControllerVisibilityDidChange})
            observations_.push_back(FNNotificationCenter::defaultCenter()->addObserverForName(
                name, nullptr, nullptr, [this, name](const std::shared_ptr<FNNotification>& n) {
                    // Wrapped in std::string to compare the text; two const char pointers would
                    // compare by address.
                    if (std::string(name) == HTSearchControllerVisibilityDidChange)
                        visibility_.push_back(n->userInfo()[HTSearchControllerVisibleKey].boolValue());
                    else if (std::string(name) == HTLumenWillAppearNotification)
                        ++appear_;
                    else
                        ++dismiss_;
                }));
    }

    int appear_ = 0;
    int dismiss_ = 0;
    // Keeps the posted values in order, so a test can check the sequence as well as the number.
    std::vector<bool> visibility_;

private:
    // Declared last and therefore released first, before the vector the callbacks write to is
    // destroyed.
    std::vector<std::shared_ptr<FNNotificationObservation>> observations_;
};

// A stream of progress walks the four states; the thresholds are the double 0.01.
TEST(HTSearchPresentationTest, ProgressWalksThePresentationStates)
{
    struct Case {
        const char* name;
        // Must not be empty, since the checks read its last element. Kept as float because the
        // boundary case depends on it: 0.01f widens to about 0.0099999998, just under the double
        // 0.01.
        std::vector<float> progress;
        std::int32_t state;
        bool visible;
        bool fadingOut;
    };
    // Direction comes from the previous value: after 0.3, 0.2 is a step back and dismisses, then
    // 0.25 is above 0.2 and presents again, though still below 0.3.
    const Case cases[] = {
        {"a tiny pull does not present", {0.005f}, Manager::Dismissed, false, false},
        {"a small pull presents", {0.02f}, Manager::Presenting, true, false},
        {"back a little dismisses", {0.3f, 0.2f}, Manager::Dismissing, true, true},
        {"forward again presents", {0.3f, 0.2f, 0.25f}, Manager::Presenting, true, false},
        {"all the way presents fully", {0.3f, 1.0f}, Manager::Presented, true, false},
        {"from presented 0.005 dismisses at once", {1.0f, 0.005f}, Manager::Dismissed, false, false},
        {"from presented 0.02 stays dismissing", {1.0f, 0.02f}, Manager::Dismissing, true, true},
        {"the float nearest 0.01 counts as below", {1.0f, 0.5f, 0.01f}, Manager::Dismissed, false, false},
        {"straight to 1 from dismissed", {1.0f}, Manager::Presented, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host and manager for each case, so no state or previous progress carries over.
        auto host = std::make_shared<HTSearchViewController>();
        Manager manager{host};
        for (float p : c.progress)
            manager.updateStateWithProgressFromBreadcrumbAnimated(p, false, true);
        EXPECT_EQ(manager.state(), c.state);
        EXPECT_EQ(manager.previousProgress(), c.progress.back());
        EXPECT_EQ(host->isFadingOut(), c.fadingOut);
        // A pull too small to present tells the host nothing.
        const bool untold = c.progress.size() == 1 && c.state == Manager::Dismissed;
        // Only the lone 0.005 expects 0 here. The sequence 1.0, 0.005 also ends dismissed, but its
        // host was already presenting and must receive the final 0.005.
        EXPECT_FLOAT_EQ(host->presentationProgress(), untold ? 0 : c.progress.back());
    }
}

// Only the shared host counts as the search on screen.
TEST(HTSearchPresentationTest, TheSharedHostIsWhatShows)
{
    Manager manager{HTSearchViewController::sharedInstance()};
    EXPECT_FALSE(HTSearchViewController::isVisible());
    manager.updateStateWithProgressFromBreadcrumbAnimated(0.4f, false, false);
    EXPECT_TRUE(HTSearchViewController::isVisible());
    // Also leaves the shared host hidden, as the check at the top of this test expects to find it.
    manager.updateStateWithProgressFromBreadcrumbAnimated(0, false, false);
    EXPECT_FALSE(HTSearchViewController::isVisible());
}

// Pulling down tells the shell search goes below half and appears at the full header, on every
// update; a presentation from the side tells nothing. Each finished presentation is posted.
TEST(HTSearchPresentationTest, PullDownPostsWillAppearAndWillDismiss)
{
    for (std::uint32_t edge : {1u, 8u}) {
        SCOPED_TRACE(edge);
        SearchNoticeCounter notices;
        auto host = std::make_shared<HTSearchViewController>();
        host->setPresentsFromEdge(edge);
        Manager manager{host};
        for (float p : {0.1f, 0.3f, 0.6f, 1.0f, 0.3f, 0.0f})
            manager.updateStateWithProgressFromBreadcrumbAnimated(p, false, true);
        EXPECT_EQ(notices.appear_, edge == 1 ? 1 : 0);
        // The four are 0.1, 0.3, the second 0.3 and 0.0; 0.6 is neither below half nor full, so it
        // adds to neither count.
        EXPECT_EQ(notices.dismiss_, edge == 1 ? 4 : 0);
        // True comes from reaching 1.0 and false from reaching 0.0, whichever the edge; the
        // partial steps add nothing.
        EXPECT_EQ(notices.visibility_, (std::vector<bool>{true, false}));
    }
}

// An outside request only takes presented to dismissing.
TEST(HTSearchPresentationTest, OnlyPresentedTakesARequestToDismiss)
{
    struct Case {
        const char* name;
        float progress;
        std::int32_t before;
        std::int32_t after;
    };
    for (const Case& c : {Case{"dismissed", 0, Manager::Dismissed, Manager::Dismissed},
                          Case{"presenting", 0.5f, Manager::Presenting, Manager::Presenting},
                          Case{"presented", 1, Manager::Presented, Manager::Dismissing}}) {
        SCOPED_TRACE(c.name);
        auto host = std::make_shared<HTSearchViewController>();
        Manager manager{host};
        manager.updateStateWithProgressFromBreadcrumbAnimated(c.progress, false, false);
        // Fatal, because the request below proves nothing from the wrong starting state; a failure
        // ends the whole test, not just this case.
        ASSERT_EQ(manager.state(), c.before);
        manager.updateToStateAnimated(Manager::Dismissing, true);
        EXPECT_EQ(manager.state(), c.after);
        EXPECT_EQ(host->isFadingOut(), c.after == Manager::Dismissing);
        // A request for presented is ignored too: the last case stays dismissing instead of going
        // back.
        manager.updateToStateAnimated(Manager::Presented, true);
        EXPECT_EQ(manager.state(), c.after);
    }
}

} // namespace
