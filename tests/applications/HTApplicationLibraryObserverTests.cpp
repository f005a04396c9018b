/*
 * Runs a real SHApplicationLibrary on a temporary device through installs, updates, removals and
 * placeholder changes, and checks what an HTApplicationLibraryObserver passes on. The fixture
 * registers one recorder for both the application and the placeholder reports, so a single ordered
 * list of text lines shows who was told and how often. A test acts on the library or directly on
 * the observer, usually lets the run loop go idle, and then compares the recorded lines and the
 * observer's placeholder table. One test also holds the shared workspace event queue, and the
 * reports waiting there come through only after the lock is relinquished.
 */
#include "applications/HTApplicationInfo.h"
#include "applications/HTApplicationLibraryObserver.h"
#include "foundation/FNClock.h"
#include "foundation/FNRunLoopTesting.h"
#include "foundation/FNTemporaryDevice.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Writes one line per report, application and placeholder alike.
class LifecycleRecorder : public HTApplicationLifecycleObserver, public HTApplicationPlaceholderLifecycleObserver {
public:
    void applicationsAdded(const Infos& infos) override { record("added", infos); }
    void applicationsModified(const Infos& infos) override { record("modified", infos); }
    void applicationsRemoved(const Infos& infos) override { record("removed", infos); }
    void applicationsDemoted(const Infos& infos) override { record("demoted", infos); }
    void applicationPlaceholdersAdded(const Placeholders& placeholders) override { record("placeholder", placeholders); }
    void applicationPlaceholdersCancelled(const Placeholders& placeholders) override { record("cancelled", placeholders); }
    void applicationPlaceholdersInstalled(const Placeholders& placeholders) override { record("installed", placeholders); }
    // This report carries a flag and no list, so its line names no bundle.
    void applicationPlaceholdersNetworkUsageChanged(bool usingNetwork) override
    {
        lines.push_back(usingNetwork ? "network on" : "network off");
    }
    // Empties the list as it hands it over, so a check sees only what was reported since the
    // previous take.
    std::vector<std::string> take() { return std::exchange(lines, {}); }
    std::vector<std::string> lines;

private:
    // One report makes one line however many items it holds: a removal of a and b would read
    // "removed a b". An empty list would still leave the bare word, so an unwanted empty report
    // shows up too.
    template <typename List> void record(const std::string& what, const List& list)
    {
        std::string line = what;
        for (const auto& item : list)
            line += " " + item->bundleIdentifier();
        lines.push_back(line);
    }
};

FNValue bundle(const std::string& identifier, const std::string& version = "1")
{
    return FNValue::dictionary({{"FCBundleIdentifier", identifier}, {"FCBundleVersion", version}});
}

class HTApplicationLibraryObserverTest : public testing::Test {
protected:
    // The order matters. Kept.app is on the device before the library is made, and its later
    // install must read as "modified" and not "added". The early placeholder is added before the
    // observer exists, so no report can have told the observer of it.
    HTApplicationLibraryObserverTest()
    {
        device_.write("/Applications/Kept.app/Info.plist",
                      "<plist><dict><key>FCBundleIdentifier</key><string>com.example.kept</string></dict></plist>");
        library_ = std::make_shared<SHApplicationLibrary>([] { return std::make_shared<HTApplicationInfo>(); });
        library_->addPlaceholder("com.example.early", "Early", SHApplicationPlaceholderInstallTypeStore);
        observer_ = HTApplicationLibraryObserver::withLibrary(library_);
        observer_->addApplicationLifecycleObserver(recorder_);
        observer_->addPlaceholderLifecycleObserver(recorder_);
        // Twice is once.
        observer_->addApplicationLifecycleObserver(recorder_);
        observer_->addPlaceholderLifecycleObserver(recorder_);
        observer_->addApplicationLifecycleObserver(nullptr);
    }
    // The library's reports arrive through the run loop, so the lines are complete only once it is
    // idle.
    std::vector<std::string> settle()
    {
        FNRunLoopTesting::runUntilIdleForTesting();
        return recorder_->take();
    }
    // Sorted, so that the comparisons do not depend on the order in which the observer keeps its
    // table.
    std::vector<std::string> placeholderIdentifiers() const
    {
        std::vector<std::string> identifiers;
        for (const auto& placeholder : observer_->placeholders())
            identifiers.push_back(placeholder->bundleIdentifier());
        std::sort(identifiers.begin(), identifiers.end());
        return identifiers;
    }

    FNVirtualClockScope clock_;
    FNTemporaryDevice device_;
    std::shared_ptr<SHApplicationLibrary> library_;
    std::shared_ptr<HTApplicationLibraryObserver> observer_;
    // The default initializer makes the recorder before the constructor's body runs, so it can be
    // registered there.
    std::shared_ptr<LifecycleRecorder> recorder_ = std::make_shared<LifecycleRecorder>();
};

} // namespace

// Each report of the library reaches the observers on the main thread, once each; an installed
// bundle with a placeholder reaches only the placeholder observers and leaves the table, also
// for a placeholder the library had before the observer was made.
TEST_F(HTApplicationLibraryObserverTest, SortsInstallsIntoPlaceholdersAndApplications)
{
    EXPECT_EQ(placeholderIdentifiers(), std::vector<std::string>{"com.example.early"});
    // The cases share one library and build on each other: the bundle finishes the placeholder
    // added just before it, the removal needs Plain installed, and the demotion acts on the bundle
    // from the second case. Moving or dropping one changes what later ones must expect.
    struct Case {
        const char* what;
        std::function<void(SHApplicationLibrary&)> act;
        std::vector<std::string> told;
        std::vector<std::string> placeholders;
    };
    const Case cases[] = {
        {"a placeholder", [](auto& library) { library.addPlaceholder("com.example.new", "New", 3); },
         {"placeholder com.example.new"}, {"com.example.early", "com.example.new"}},
        {"its bundle", [](auto& library) { library.finishPlaceholder("com.example.new", "New", bundle("com.example.new")); },
         {"installed com.example.new"}, {"com.example.early"}},
        {"a bundle without one", [](auto& library) { library.installApplicationBundle("Plain", bundle("com.example.plain")); },
         {"added com.example.plain"}, {"com.example.early"}},
        {"an update", [](auto& library) { library.installApplicationBundle("Kept", bundle("com.example.kept", "2")); },
         {"modified com.example.kept"}, {"com.example.early"}},
        {"a removal", [](auto& library) { library.removeApplicationForTesting("com.example.plain"); },
         {"removed com.example.plain"}, {"com.example.early"}},
        {"a demotion", [](auto& library) { library.demoteApplication("com.example.new"); },
         {"demoted com.example.new"}, {"com.example.early"}},
        {"a cancel", [](auto& library) { library.cancelPlaceholder("com.example.early"); },
         {"cancelled com.example.early"}, {}},
    };
    for (const Case& change : cases) {
        SCOPED_TRACE(change.what);
        change.act(*library_);
        // The whole list is compared, so a second report of the same change, or an "added" beside
        // the "installed", fails the case.
        EXPECT_EQ(settle(), change.told);
        EXPECT_EQ(placeholderIdentifiers(), change.placeholders);
    }
}

// While a transition holds the workspace event queue, application changes wait in it as named
// events, the placeholder table already updated; an empty removal still queues its event, which
// tells nobody. The network-usage change does not wait.
TEST_F(HTApplicationLibraryObserverTest, ApplicationChangesWaitForTheWorkspace)
{
    auto queue = SHWorkspaceEventQueue::sharedInstance();
    auto lock = queue->acquireLockForReason("CurrentTransaction");
    library_->finishPlaceholder("com.example.early", "Early", bundle("com.example.early"));
    // Going idle here puts the install's event into the queue before the removal below, which
    // fixes the order of the names checked later.
    FNRunLoopTesting::runUntilIdleForTesting();
    observer_->applicationLibraryDidRemoveApplications(*library_, {});
    observer_->applicationLibraryNetworkUsageDidChange(*library_, true);
    EXPECT_EQ(settle(), std::vector<std::string>{"network on"});
    EXPECT_TRUE(observer_->placeholders().empty());
    std::vector<std::string> pending;
    for (const auto& event : queue->pendingEvents())
        pending.push_back(event->name());
    // The finished placeholder waits under "Applications Added", though the recorder will hear of
    // it as "installed": the event is named after the library's report, not after the observers it
    // reaches.
    EXPECT_EQ(pending, (std::vector<std::string>{"Applications Added", "Applications Removed"}));

    lock->relinquish();
    // Both events run now, but only one line appears; had the empty removal been passed on, a bare
    // "removed" would follow.
    EXPECT_EQ(settle(), std::vector<std::string>{"installed com.example.early"});
}

// The shell's own cancel of a download is told as the library would tell it, a one-element
// list; an identifier without a placeholder does nothing; a removed observer hears nothing more.
TEST_F(HTApplicationLibraryObserverTest, NotesTheShellsOwnCancel)
{
    observer_->notePlaceholderCancelled("com.example.unknown");
    // Uses take() and not settle(): a cancel noted by the shell must have been told by the time
    // the call returns, without a turn of the run loop.
    EXPECT_TRUE(recorder_->take().empty());
    observer_->notePlaceholderCancelled("com.example.early");
    EXPECT_EQ(recorder_->take(), std::vector<std::string>{"cancelled com.example.early"});
    EXPECT_TRUE(observer_->placeholders().empty());

    // The fixture registered the recorder twice for each kind, so one removal for each is enough
    // only because the second registration was ignored.
    observer_->removePlaceholderLifecycleObserver(recorder_.get());
    observer_->removeApplicationLifecycleObserver(recorder_.get());
    library_->addPlaceholder("com.example.late", "Late", 0);
    library_->installApplicationBundle("Other", bundle("com.example.other"));
    EXPECT_TRUE(settle().empty());
}
