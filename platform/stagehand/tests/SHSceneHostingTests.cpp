#include "SHStagehandTestSupport.h"

#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHWindowContextManager.h"

using Lines = std::vector<std::string>;

namespace {

// Counts the tracking changes of a window-context manager.
class SHTrackingCounter : public SHWindowContextManagerObserver {
public:
    void windowContextManagerWillStartTrackingContexts(SHWindowContextManager& manager) override
    {
        log.push_back(FNFormat("start %d", static_cast<int>(manager.contexts().size())));
    }
    void windowContextManagerDidStopTrackingContexts(SHWindowContextManager&) override { log.push_back("stop"); }
    Lines log;
};

using SHSceneHostingTest = SHStagehandTest;

} // namespace

// A client orders in its first window once it committed the creation; a clientless scene never
// does. Observers hear only the first context in (before it counts) and the last one out.
TEST_F(SHSceneHostingTest, ClientsOrderInAWindowAfterTheirFirstCommit)
{
    auto client = launch("com.example.notes");
    auto drawn = scenes_->createSceneWithIdentifierDisplayClientProcessSettings("notes", nullptr, client, nullptr);
    auto shell = scenes_->createSceneWithIdentifier("shell", nullptr);
    auto counter = std::make_shared<SHTrackingCounter>();
    drawn->contextManager()->addObserver(counter);
    EXPECT_TRUE(drawn->isWaitingForResponse());
    runUntilIdle();
    EXPECT_FALSE(drawn->isWaitingForResponse());
    EXPECT_EQ(drawn->contextManager()->contexts().size(), 1u);
    EXPECT_FALSE(shell->contextManager()->hasContexts());

    const auto first = drawn->contextManager()->contexts().front();
    drawn->contextManager()->orderInContext(77);
    drawn->contextManager()->orderInContext(77);
    drawn->contextManager()->orderOutContext(first);
    drawn->contextManager()->orderOutContext(77);
    drawn->contextManager()->orderOutContext(77);
    EXPECT_EQ(counter->log, (Lines{"start 0", "stop"}));
}

// The highest priority hosts, the latest among equals; each change of host is recorded once.
TEST_F(SHSceneHostingTest, HighestPriorityRequesterHosts)
{
    SHSceneContextHostManager manager;
    const struct {
        const char* requester;
        int priority; // below 0: disable
        const char* host;
    } steps[] = {
        {"layout", 2, "layout"}, {"appView", 3, "appView"},   {"switcher", 3, "switcher"},  {"animation", 0, "switcher"},
        {"switcher", -1, "appView"}, {"layout", 5, "layout"}, {"unknown", -1, "layout"},   {"layout", -1, "appView"},
        {"appView", -1, "animation"}, {"animation", -1, "none"},
    };
    for (const auto& step : steps) {
        if (step.priority < 0)
            manager.disableHostingForRequester(step.requester);
        else
            manager.enableHostingForRequesterPriority(step.requester, step.priority);
        EXPECT_EQ(manager.hostingRequester().value_or("none"), step.host) << step.requester;
    }
    EXPECT_EQ(manager.recordForTesting(), (Lines{"host layout", "host appView", "host switcher", "host appView", "host layout",
                                                 "host appView", "host animation", "host none"}));
}
