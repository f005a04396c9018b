/*
 * Turns the application library's reports into calls on two observer lists, keeping a table of
 * unfinished placeholders by bundle identifier along the way. Reports other than the network usage
 * one hold the reporting thread until the main thread has dealt with them. Placeholder additions
 * and cancellations are told at once, while application changes are first matched against the
 * table and then told inside a workspace event, placeholder observers before application
 * observers. The table and both lists have no lock, so they must be touched on the main thread
 * only.
 */
#include "applications/HTApplicationLibraryObserver.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationPlaceholder.h"
#include "stagehand/SHWorkspaceEvent.h"
#include "stagehand/SHWorkspaceEventQueue.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace {

// Runs the work on the main thread and waits for it, as the library's reports do; a block the main
// queue drops unrun (its reset) ends the wait too, so the library's queue is never held for good.
void runOnMainAndWait(const std::function<void()>& work)
{
    // Queueing and then waiting here would deadlock, since the main thread would be waiting for a
    // block that only it can run.
    if (FNQueue::main()->isCurrent()) {
        work();
        return;
    }
    struct Done {
        std::mutex mutex;
        std::condition_variable condition;
        bool done = false;
    };
    // Its destructor is what ends the wait, so it makes no difference whether the block ran or was
    // destroyed unrun. It shares ownership of Done because the waiter may wake and return while
    // the destructor is still releasing the mutex.
    struct Signal {
        std::shared_ptr<Done> done;
        ~Signal()
        {
            if (!done)
                return;
            std::lock_guard lock(done->mutex);
            done->done = true;
            done->condition.notify_all();
        }
    };
    auto done = std::make_shared<Done>();
    auto signal = std::make_shared<Signal>();
    signal->done = done;
    // Capturing the work by reference is sound because this function does not return before the
    // block has finished or been dropped. Resetting the signal inside the block wakes the waiter
    // right after the work, not whenever the queue destroys the block.
    FNQueue::main()->async([&work, signal]() mutable {
        work();
        signal.reset();
    });
    // The caller's own reference must go, or the signal would never be destroyed and the wait
    // would never end. It must also go before the lock is taken: if the block has already run,
    // this is the last reference, and the destructor locks the same mutex.
    signal.reset();
    std::unique_lock lock(done->mutex);
    done->condition.wait(lock, [&] { return done->done; });
}

} // namespace

namespace {

template <typename T> void addOnce(std::vector<std::shared_ptr<T>>& observers, const std::shared_ptr<T>& observer)
{
    if (observer && std::find(observers.begin(), observers.end(), observer) == observers.end())
        observers.push_back(observer);
}

template <typename T> void removeFrom(std::vector<std::shared_ptr<T>>& observers, const T* observer)
{
    std::erase_if(observers, [&](const auto& held) { return held.get() == observer; });
}

} // namespace

HTApplicationLibraryObserver::HTApplicationLibraryObserver(std::shared_ptr<SHApplicationLibrary> library)
    : appLibrary_(std::move(library))
{
}

std::shared_ptr<HTApplicationLibraryObserver> HTApplicationLibraryObserver::withLibrary(std::shared_ptr<SHApplicationLibrary> library)
{
    if (!library)
        library = SHApplicationLibrary::sharedInstance();
    // The library is handed a shared pointer and queueApplicationEvent calls shared_from_this, so
    // the object needs a shared owner before it is registered, which a constructor could not give
    // it.
    std::shared_ptr<HTApplicationLibraryObserver> observer(new HTApplicationLibraryObserver(library));
    // Registering before reading the current placeholders leaves no gap in which an addition could
    // be missed. One that arrives both ways just overwrites its own entry, as the table is keyed
    // by bundle identifier.
    library->addObserver(observer);
    for (const auto& placeholder : library->allPlaceholders())
        observer->placeholdersByBundleID_[placeholder->bundleIdentifier()] = placeholder;
    return observer;
}

std::shared_ptr<HTApplicationLibraryObserver> HTApplicationLibraryObserver::sharedInstance()
{
    static FNProcessWide<HTApplicationLibraryObserver> shared([] { return withLibrary(); });
    return shared.get();
}

HTApplicationLibraryObserver::~HTApplicationLibraryObserver()
{
    appLibrary_->removeObserver(this);
}

SHApplicationLibraryObserver::Placeholders HTApplicationLibraryObserver::placeholders() const
{
    Placeholders placeholders;
    for (const auto& [identifier, placeholder] : placeholdersByBundleID_)
        placeholders.push_back(placeholder);
    return placeholders;
}

void HTApplicationLibraryObserver::addApplicationLifecycleObserver(const std::shared_ptr<HTApplicationLifecycleObserver>& observer)
{
    addOnce(applicationObservers_, observer);
}

void HTApplicationLibraryObserver::removeApplicationLifecycleObserver(const HTApplicationLifecycleObserver* observer)
{
    removeFrom(applicationObservers_, observer);
}

void HTApplicationLibraryObserver::addPlaceholderLifecycleObserver(
    const std::shared_ptr<HTApplicationPlaceholderLifecycleObserver>& observer)
{
    addOnce(placeholderObservers_, observer);
}

void HTApplicationLibraryObserver::removePlaceholderLifecycleObserver(const HTApplicationPlaceholderLifecycleObserver* observer)
{
    removeFrom(placeholderObservers_, observer);
}

// An identifier without a placeholder in the table is ignored and nobody is told.
void HTApplicationLibraryObserver::notePlaceholderCancelled(const std::string& bundleIdentifier)
{
    auto found = placeholdersByBundleID_.find(bundleIdentifier);
    if (found == placeholdersByBundleID_.end())
        return;
    // The braces copy the shared pointer into a new list, which keeps the placeholder alive after
    // cancelPlaceholders erases its table entry.
    cancelPlaceholders({found->second});
}

void HTApplicationLibraryObserver::cancelPlaceholders(const Placeholders& placeholders)
{
    if (placeholders.empty())
        return;
    // Entries leave the table before anyone is told, so an observer that calls placeholders() from
    // its callback no longer finds the cancelled ones.
    for (const auto& placeholder : placeholders)
        placeholdersByBundleID_.erase(placeholder->bundleIdentifier());
    // Looping over a copy lets an observer add or remove observers during its callback without
    // breaking the iteration. One removed midway is kept alive by the copy and still gets this
    // call.
    for (const auto& observer : std::vector(placeholderObservers_))
        observer->applicationPlaceholdersCancelled(placeholders);
}

void HTApplicationLibraryObserver::applicationLibraryDidAddPlaceholders(SHApplicationLibrary&, const Placeholders& placeholders)
{
    runOnMainAndWait([&] {
        // A placeholder with a known bundle identifier replaces the earlier one, and the table is
        // up to date before observers hear of it.
        for (const auto& placeholder : placeholders)
            placeholdersByBundleID_[placeholder->bundleIdentifier()] = placeholder;
        if (placeholders.empty())
            return;
        for (const auto& observer : std::vector(placeholderObservers_))
            observer->applicationPlaceholdersAdded(placeholders);
    });
}

void HTApplicationLibraryObserver::applicationLibraryDidCancelPlaceholders(SHApplicationLibrary&, const Placeholders& placeholders)
{
    runOnMainAndWait([&] { cancelPlaceholders(placeholders); });
}

// Splits the infos by whether a placeholder was waiting for them. With a placeholder for "a" in
// the table, infos for "a" and "b" give installed = {placeholder of "a"} and added = {"b"}; "a" is
// not reported as an added application as well. Matching erases the entry, so a second info for
// "a" would count as added.
void HTApplicationLibraryObserver::sortApplications(const Infos& infos, Placeholders& installed, Infos& added)
{
    for (const auto& info : infos) {
        auto found = placeholdersByBundleID_.find(info->bundleIdentifier());
        if (found == placeholdersByBundleID_.end()) {
            added.push_back(info);
            continue;
        }
        installed.push_back(found->second);
        placeholdersByBundleID_.erase(found);
    }
}

void HTApplicationLibraryObserver::queueApplicationEvent(const std::string& name, Placeholders installed, Infos infos,
                                                         ApplicationChange change)
{
    // The handler owns all it uses, including a strong reference to this object, because it may
    // run after this method has returned. The observer lists are copied when the event runs, not
    // when it is queued, so observers registered in between are told too.
    auto event = SHWorkspaceEvent::eventWithNameHandler(
        name, [self = std::static_pointer_cast<HTApplicationLibraryObserver>(shared_from_this()),
               installed = std::move(installed), infos = std::move(infos), change] {
            if (!installed.empty())
                for (const auto& observer : std::vector(self->placeholderObservers_))
                    observer->applicationPlaceholdersInstalled(installed);
            // An empty list skips its observers; with both lists empty the event still goes to the
            // queue but tells nobody. The member pointer picks which of the four lifecycle methods
            // is called, with normal virtual dispatch.
            if (!infos.empty())
                for (const auto& observer : std::vector(self->applicationObservers_))
                    ((*observer).*change)(infos);
        });
    SHWorkspaceEventQueue::sharedInstance()->executeOrAppendEvent(event);
}

void HTApplicationLibraryObserver::applicationLibraryDidAddApplications(SHApplicationLibrary&, const Infos& infos)
{
    runOnMainAndWait([&] {
        Placeholders installed;
        Infos added;
        sortApplications(infos, installed, added);
        queueApplicationEvent("Applications Added", std::move(installed), std::move(added),
                              &HTApplicationLifecycleObserver::applicationsAdded);
    });
}

void HTApplicationLibraryObserver::applicationLibraryDidReplaceApplicationsWithApplications(SHApplicationLibrary&,
                                                                                           const Infos&,
                                                                                           const Infos& replacements)
{
    runOnMainAndWait([&] {
        Placeholders installed;
        Infos modified;
        // Only the replacements matter here. An update that had a placeholder is told as an
        // installed placeholder and left out of the modified applications.
        sortApplications(replacements, installed, modified);
        queueApplicationEvent("Applications Updated", std::move(installed), std::move(modified),
                              &HTApplicationLifecycleObserver::applicationsModified);
    });
}

void HTApplicationLibraryObserver::applicationLibraryDidRemoveApplications(SHApplicationLibrary&, const Infos& infos)
{
    runOnMainAndWait([&] {
        // No placeholders are passed, so only application observers hear of a removal, and the
        // placeholder table stays as it is. Demotion works the same way.
        queueApplicationEvent("Applications Removed", {}, infos, &HTApplicationLifecycleObserver::applicationsRemoved);
    });
}

void HTApplicationLibraryObserver::applicationLibraryDidDemoteApplications(SHApplicationLibrary&, const Infos& infos)
{
    runOnMainAndWait([&] {
        queueApplicationEvent("Applications Demoted", {}, infos, &HTApplicationLifecycleObserver::applicationsDemoted);
    });
}

void HTApplicationLibraryObserver::applicationLibraryNetworkUsageDidChange(SHApplicationLibrary&, bool usingNetwork)
{
    // Nobody waits for this block, so it takes the flag by value and this object weakly; if the
    // object is gone by then, the report is dropped.
    FNQueue::main()->async([weakSelf = std::weak_ptr(std::static_pointer_cast<HTApplicationLibraryObserver>(shared_from_this())),
                            usingNetwork] {
        if (auto self = weakSelf.lock())
            for (const auto& observer : std::vector(self->placeholderObservers_))
                observer->applicationPlaceholdersNetworkUsageChanged(usingNetwork);
    });
}
