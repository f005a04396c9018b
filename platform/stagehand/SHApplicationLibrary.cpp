#include "stagehand/SHApplicationLibrary.h"
#include "stagehand/SHApplicationLibraryPreInstallClient.h"

#include "foundation/FNBundle.h"
#include "foundation/FNCancellable.h"
#include "foundation/FNDevice.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNThread.h"
#include "foundation/FNWorkAhead.h"
#include "stagehand/SHApplicationInfo.h"
#include "stagehand/SHApplicationInfoCache.h"
#include "stagehand/SHApplicationLoad.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <thread>
#include <limits>
#include <map>
#include <mutex>
#include <string_view>
#include <typeindex>
#include <unordered_map>

namespace {

std::mutex sharedMutex;
std::shared_ptr<SHApplicationLibrary> sharedLibrary;
SHApplicationInfoFactory sharedFactory;
// Reads the shared library's applications ahead of its first use; whoever would make, replace or
// drop the library waits for it. Made after the library's own state, so gone before it.
FNWorkAhead preparation;

const FNProcessStateReset kResetSharedLibrary([] {
    std::shared_ptr<SHApplicationLibrary> dropped;
    {
        preparation.wait();
        std::lock_guard lock(sharedMutex);
        dropped.swap(sharedLibrary);
        sharedFactory = nullptr;
    }
    FNProcessState::retire(std::move(dropped));
    // The process ends: what its last load kept is written before the next one starts.
    SHApplicationInfoCache::waitForWrites();
});

// One queue for every library of the process, never ended: a report waiting on the main thread
// must not hold up a library that goes meanwhile.
const std::shared_ptr<FNQueue>& libraryQueue()
{
    static auto* queue = new std::shared_ptr<FNQueue>(FNQueue::serial("com.varnel.stagehand.applicationlibrary"));
    return *queue;
}

// Bundles past this many are read by several threads side by side; the few of a small device are
// read in order on the caller's thread.
constexpr std::size_t kBundlesReadInOrder = 64;
constexpr unsigned kMostReadingThreads = 4;
// The threads take the listing a few bundles at a time, so that one held up on a busy machine
// leaves the rest of its share to the others rather than holding up the whole read.
constexpr std::size_t kBundlesTakenAtOnce = 16;

// One read of many bundles that any thread may join: each takes the next few bundles until none
// are left. The reader returns once every bundle taken was read.
struct SharedRead {
    std::function<void(std::size_t, std::size_t)> readRun;
    std::size_t count = 0;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable allRead;
    std::size_t read = 0;
    // The first failure of a bundle's read, for the reader to throw as its own.
    std::exception_ptr failure;

    // Reads runs until the listing is taken.
    void take()
    {
        for (;;) {
            const std::size_t begin = next.fetch_add(kBundlesTakenAtOnce);
            if (begin >= count)
                return;
            const std::size_t end = std::min(count, begin + kBundlesTakenAtOnce);
            std::exception_ptr failed;
            try {
                readRun(begin, end);
            } catch (...) {
                failed = std::current_exception();
            }
            std::lock_guard lock(mutex);
            if (failed && !failure)
                failure = failed;
            read += end - begin;
            if (read == count)
                allRead.notify_all();
        }
    }
};

// The read of the shared library made ahead, which a thread waiting for that library joins instead
// of idling. Only that read: a rescan under way is no reason for anyone to wait.
std::mutex joinableMutex;
std::shared_ptr<SharedRead> joinableRead;
thread_local bool readingAhead = false;

void joinReadUnderWay()
{
    std::shared_ptr<SharedRead> read;
    {
        std::lock_guard lock(joinableMutex);
        read = joinableRead;
    }
    if (read)
        read->take();
}

// Each listed bundle's information, in the listing's order; nothing for a bundle that cannot be read.
// The loader hears whether the listing showed the bundle's folder as a link. A thread waiting for
// the shared library made ahead helps with its read meanwhile.
std::vector<std::shared_ptr<SHApplicationInfo>>
readBundles(const std::string& directory, const std::vector<FNDirectoryEntry>& names,
            const std::function<std::shared_ptr<SHApplicationInfo>(const std::shared_ptr<FNBundle>&, bool)>& load)
{
    std::vector<std::shared_ptr<SHApplicationInfo>> read(names.size());
    const auto readRun = [&](std::size_t begin, std::size_t end) {
        for (std::size_t index = begin; index < end; ++index)
            read[index] = load(std::make_shared<FNBundle>(FNPathByAppendingComponent(directory, names[index].name)),
                               names[index].type == FNFileType::SymbolicLink);
    };
    const unsigned threads = std::min<unsigned>(kMostReadingThreads, std::max(1u, std::thread::hardware_concurrency()));
    if (names.size() <= kBundlesReadInOrder || threads < 2) {
        readRun(0, names.size());
        return read;
    }
    auto shared = std::make_shared<SharedRead>();
    shared->readRun = readRun;
    shared->count = names.size();
    if (readingAhead) {
        std::lock_guard lock(joinableMutex);
        joinableRead = shared;
    }
    std::vector<std::thread> helpers;
    for (unsigned helper = 1; helper < threads; ++helper)
        helpers.push_back(FNStartThread("app library", [shared] { shared->take(); }));
    shared->take();
    {
        std::unique_lock lock(shared->mutex);
        shared->allRead.wait(lock, [&] { return shared->read == shared->count; });
    }
    if (readingAhead) {
        std::lock_guard lock(joinableMutex);
        if (joinableRead == shared)
            joinableRead.reset();
    }
    for (std::thread& helper : helpers)
        helper.join();
    if (shared->failure)
        std::rethrow_exception(shared->failure);
    return read;
}

} // namespace

struct SHApplicationLibrary::Download {
    SHApplicationDownload script;
    std::shared_ptr<SHApplicationPlaceholder> placeholder;
    int stepsDone = 0;
    bool stopped = false;
    std::shared_ptr<FNCancellable> timer;
};

SHApplicationLibrary::SHApplicationLibrary(SHApplicationInfoFactory factory)
    : factory_(std::move(factory)), infoCache_(std::make_shared<SHApplicationInfoCache>()), queue_(libraryQueue())
{
    _setApplications(readInstalledApplications());
}

void SHApplicationLibrary::_setApplications(Infos applications)
{
    applications_ = std::move(applications);
    applicationsByIdentifier_.clear();
    applicationsByIdentifier_.reserve(applications_.size());
    for (const auto& info : applications_)
        applicationsByIdentifier_.try_emplace(info->bundleIdentifier(), info);
}

std::shared_ptr<SHApplicationLibrary> SHApplicationLibrary::sharedInstance()
{
    joinReadUnderWay();
    preparation.wait();
    std::lock_guard lock(sharedMutex);
    if (!sharedLibrary)
        sharedLibrary = std::make_shared<SHApplicationLibrary>(sharedFactory);
    return sharedLibrary;
}

void SHApplicationLibrary::prepareSharedInstance()
{
    SHApplicationInfoFactory factory;
    {
        std::lock_guard lock(sharedMutex);
        if (sharedLibrary)
            return;
        factory = sharedFactory;
    }
    preparation.start("app library", [factory = std::move(factory)] {
        readingAhead = true;
        auto library = std::make_shared<SHApplicationLibrary>(factory);
        readingAhead = false;
        std::lock_guard lock(sharedMutex);
        if (!sharedLibrary)
            sharedLibrary = std::move(library);
    });
}

void SHApplicationLibrary::setSharedApplicationInfoFactory(SHApplicationInfoFactory factory)
{
    std::shared_ptr<SHApplicationLibrary> made;
    joinReadUnderWay();
    preparation.wait();
    {
        std::lock_guard lock(sharedMutex);
        sharedFactory = factory;
        made = sharedLibrary;
    }
    if (made)
        made->_setInfoFactory(std::move(factory));
}

void SHApplicationLibrary::_setInfoFactory(SHApplicationInfoFactory factory)
{
    const auto classOf = [](const SHApplicationInfoFactory& make) -> std::type_index {
        const std::shared_ptr<SHApplicationInfo> info = make ? make() : nullptr;
        if (!info)
            return std::type_index(typeid(SHApplicationInfo));
        const SHApplicationInfo& object = *info;
        return std::type_index(typeid(object));
    };
    bool sameClass = false;
    {
        std::lock_guard lock(mutex_);
        sameClass = classOf(factory_) == classOf(factory);
        factory_ = std::move(factory);
    }
    // Another maker of the same class would read every application alike.
    if (sameClass)
        return;
    Infos current = readInstalledApplications();
    Infos previous;
    {
        std::lock_guard lock(mutex_);
        previous = applications_;
        _setApplications(current);
    }
    // Whoever holds the old information objects gets the new ones as changed.
    if (!previous.empty() || !current.empty())
        notify({}, previous, current, {});
}

void SHApplicationLibrary::resetSharedInstanceForTesting()
{
    preparation.wait();
    std::lock_guard lock(sharedMutex);
    sharedLibrary = nullptr;
}

SHApplicationLibrary::Infos SHApplicationLibrary::readInstalledApplications() const
{
    SHApplicationInfoFactory factory;
    std::set<std::string> demoted;
    {
        std::lock_guard lock(mutex_);
        factory = factory_;
        demoted = demoted_;
    }
    std::lock_guard loading(loadMutex_);
    // What every bundle shares is read once per load.
    auto shared = std::make_shared<SHApplicationLoad>();
    const FNValue sequenceNumbers = FNPropertyListSerialization::propertyListWithContentsOfFile(sequenceNumbersPath()).value_or(FNValue());
    infoCache_->beginLoad(shared->preferredLanguages());
    const auto load = [&](const std::shared_ptr<FNBundle>& bundle, bool linked) -> std::shared_ptr<SHApplicationInfo> {
        if (!bundle)
            return nullptr;
        bundle->setPreferredLanguages(shared->preferredLanguages());
        const auto made = [&] {
            std::shared_ptr<SHApplicationInfo> info = factory ? factory() : nullptr;
            return info ? info : std::make_shared<SHApplicationInfo>();
        };
        std::shared_ptr<SHApplicationInfo> info = made();
        // A bundle unchanged since it was read last is not read again.
        const std::optional<SHBundleContents> known = infoCache_->contentsForBundle(*bundle);
        if (!known || !info->loadFromBundleContents(bundle, shared, &*known, nullptr)) {
            if (known)
                info = made();
            SHBundleContents read;
            if (!info->loadFromBundleContents(bundle, shared, nullptr, &read))
                return nullptr;
            // A folder reached through a link cannot be told unchanged by the stamp of what it leads to.
            if (linked)
                read.folderStatus.reset();
            infoCache_->noteContents(*bundle, read);
        }
        info->_setSequenceNumber(std::uint64_t(std::max<std::int64_t>(0, sequenceNumbers[info->bundleIdentifier()].integerValue(0))));
        return info;
    };

    // The shell's own bundle comes first, so no other bundle can take its identifier.
    const std::string& shellPath = FNBundle::mainBundle()->bundlePath();
    const std::shared_ptr<SHApplicationInfo> shell =
        load(FNBundle::bundleWithPath(shellPath), FNFileManager::defaultManager()->isSymbolicLinkAtPath(shellPath));
    Infos applications;
    const std::string directory = FNDevice::applicationsDirectory();
    // Listed in the order of the names already, each with what it is.
    std::vector<FNDirectoryEntry> names =
        FNFileManager::defaultManager()->entriesOfDirectoryAtPath(directory).value_or(std::vector<FNDirectoryEntry>{});
    // A listed name is one component: its extension follows its last dot, unless that dot starts it.
    std::erase_if(names, [](const FNDirectoryEntry& entry) {
        return entry.name.size() <= 4 || !std::string_view(entry.name).ends_with(".app");
    });
    // What is no bundle folder has no information file either, and is left out when that is read.
    const std::vector<std::shared_ptr<SHApplicationInfo>> read = readBundles(directory, names, load);
    // Keyed by the identifier of the information held, which lives as long as it is held.
    std::unordered_map<std::string_view, std::size_t> indexByIdentifier;
    indexByIdentifier.reserve(names.size());
    for (std::shared_ptr<SHApplicationInfo> info : read) {
        if (!info || demoted.contains(info->bundleIdentifier()))
            continue;
        if (shell && info->bundleIdentifier() == shell->bundleIdentifier()) {
            FNLog("Application library: %@ claims the identifier %@ of the shell; it is left out", info->bundleURL(),
                  info->bundleIdentifier());
            continue;
        }
        auto [entry, inserted] = indexByIdentifier.try_emplace(info->bundleIdentifier(), applications.size());
        if (inserted) {
            applications.push_back(std::move(info));
            continue;
        }
        // A system bundle keeps its identifier against any other bundle, whichever folder comes first.
        std::shared_ptr<SHApplicationInfo>& holder = applications[entry->second];
        const bool replaces = info->type() < SHApplicationTypeUser && holder->type() == SHApplicationTypeUser;
        const std::shared_ptr<SHApplicationInfo>& impostor = replaces ? holder : info;
        FNLog("Application library: %@ has the identifier %@ of another application; it is left out",
              impostor->bundleURL(), impostor->bundleIdentifier());
        if (replaces) {
            const std::size_t index = entry->second;
            holder = std::move(info);
            // The key viewed the identifier of the information just replaced.
            indexByIdentifier.erase(entry);
            indexByIdentifier.emplace(holder->bundleIdentifier(), index);
        }
    }
    if (shell)
        applications.push_back(shell);
    infoCache_->endLoad();
    return applications;
}

std::vector<std::shared_ptr<SHApplicationInfo>> SHApplicationLibrary::allInstalledApplications() const
{
    std::lock_guard lock(mutex_);
    return applications_;
}

std::shared_ptr<SHApplicationInfo>
SHApplicationLibrary::installedApplicationWithBundleIdentifier(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(mutex_);
    auto found = applicationsByIdentifier_.find(bundleIdentifier);
    return found == applicationsByIdentifier_.end() ? nullptr : found->second;
}

void SHApplicationLibrary::addObserver(const std::shared_ptr<SHApplicationLibraryObserver>& observer)
{
    observers_.add(observer);
}

void SHApplicationLibrary::removeObserver(const SHApplicationLibraryObserver* observer)
{
    observers_.remove(observer);
}

void SHApplicationLibrary::rescan()
{
    Infos current = readInstalledApplications();
    Infos removed, replaced, modified, added;
    {
        std::lock_guard lock(mutex_);
        const auto find = [](const Infos& infos, const std::string& identifier) {
            auto found = std::find_if(infos.begin(), infos.end(),
                                      [&](const auto& info) { return info->bundleIdentifier() == identifier; });
            return found == infos.end() ? nullptr : *found;
        };
        for (const auto& previous : applications_)
            if (!find(current, previous->bundleIdentifier()))
                removed.push_back(previous);
        // An unchanged application keeps its information object.
        for (auto& info : current) {
            const auto held = applicationsByIdentifier_.find(info->bundleIdentifier());
            if (auto previous = held == applicationsByIdentifier_.end() ? nullptr : held->second) {
                if (previous->isSameInstallationAs(*info)) {
                    info = previous;
                } else {
                    replaced.push_back(previous);
                    modified.push_back(info);
                }
            } else {
                added.push_back(info);
            }
        }
        _setApplications(std::move(current));
    }
    notify(removed, replaced, modified, added);
}

void SHApplicationLibrary::tellObservers(std::function<void(SHApplicationLibraryObserver&, SHApplicationLibrary&)> tell)
{
    auto library = std::static_pointer_cast<SHApplicationLibrary>(weak_from_this().lock());
    if (!library) {
        // A library no shared pointer owns (one a test keeps on its stack) has no life past the
        // call to lend its queue: it reports on the calling thread.
        for (const auto& observer : observers_.allObjects())
            tell(*observer, *this);
        return;
    }
    // Those observing when the change happened hear of it, not those who come before it is told.
    std::vector<std::weak_ptr<SHApplicationLibraryObserver>> observers;
    for (const auto& observer : observers_.allObjects())
        observers.push_back(observer);
    // The library lives at least until its reports are out.
    queue_->async([library, observers = std::move(observers), tell = std::move(tell)] {
        for (const auto& weakObserver : observers)
            if (auto observer = weakObserver.lock())
                tell(*observer, *library);
    });
}

void SHApplicationLibrary::tellPreparersThenObservers(
    Preparation prepare, std::function<void(SHApplicationLibraryObserver&, SHApplicationLibrary&)> tell)
{
    using WeakObservers = std::vector<std::weak_ptr<SHApplicationLibraryObserver>>;
    // The completions may come on any thread, at once or later: the last one tells the others.
    struct Round {
        std::mutex mutex;
        int pending = 1;
        bool late = false;
        bool suspended = false;
        std::function<void()> tellOthers;
    };
    auto library = std::static_pointer_cast<SHApplicationLibrary>(weak_from_this().lock());
    const auto all = observers_.allObjects();
    // Those observing when the change happened hear of it, not those who come before it is told.
    const WeakObservers observers(all.begin(), all.end());
    auto round = std::make_shared<Round>();
    SHApplicationLibrary* self = this;
    // The library lives at least until its reports are out.
    round->tellOthers = [self, library, tell, observers] {
        for (const auto& weakObserver : observers)
            if (auto observer = weakObserver.lock())
                if (!dynamic_cast<SHApplicationLibraryPreInstallClient*>(observer.get()))
                    tell(*observer, *self);
    };
    auto finishOne = [round, self] {
        std::unique_lock lock(round->mutex);
        if (--round->pending > 0 || !round->late)
            return;
        const bool suspended = round->suspended;
        lock.unlock();
        round->tellOthers();
        round->tellOthers = nullptr;
        if (suspended)
            self->queue_->resume();
    };
    auto run = [self, round, finishOne, prepare, observers] {
        for (const auto& weakObserver : observers) {
            auto observer = weakObserver.lock();
            auto* client = dynamic_cast<SHApplicationLibraryPreInstallClient*>(observer.get());
            if (!client)
                continue;
            {
                std::lock_guard lock(round->mutex);
                ++round->pending;
            }
            auto called = std::make_shared<std::atomic<bool>>(false);
            prepare(*client, *self, [called, finishOne] {
                if (!called->exchange(true))
                    finishOne();
            });
        }
        std::unique_lock lock(round->mutex);
        if (--round->pending == 0) {
            lock.unlock();
            round->tellOthers();
            round->tellOthers = nullptr;
            return;
        }
        round->late = true;
        // Nothing the library reports later may overtake these: its queue waits for the clients.
        if (self->queue_->isCurrent()) {
            round->suspended = true;
            self->queue_->suspend();
        }
    };
    if (!library) {
        // A library no shared pointer owns reports on the calling thread.
        run();
        return;
    }
    queue_->async(run);
}

void SHApplicationLibrary::notify(const Infos& removed, const Infos& replaced, const Infos& modified, const Infos& added)
{
    if (removed.empty() && modified.empty() && added.empty())
        return;
    tellPreparersThenObservers(
        [removed, replaced, modified, added](SHApplicationLibraryPreInstallClient& client, SHApplicationLibrary& library,
                                             std::function<void()> completion) {
            // One completion for the whole change: each notice's completion counts down a share.
            const int notices = int(!removed.empty()) + int(!modified.empty()) + int(!added.empty());
            auto left = std::make_shared<std::atomic<int>>(notices);
            auto share = [left, completion] {
                if (--*left == 0)
                    completion();
            };
            if (!removed.empty())
                client.applicationLibraryDidRemoveApplicationsCompletion(library, removed, share);
            if (!modified.empty())
                client.applicationLibrary_willNotify_didReplaceApplicationsWithApplicationsCompletion(library, replaced, modified,
                                                                                                      share);
            if (!added.empty())
                client.applicationLibrary_willNotify_didAddApplicationsCompletion(library, added, share);
        },
        [removed, replaced, modified, added](SHApplicationLibraryObserver& observer, SHApplicationLibrary& library) {
            if (!removed.empty())
                observer.applicationLibraryDidRemoveApplications(library, removed);
            if (!modified.empty())
                observer.applicationLibraryDidReplaceApplicationsWithApplications(library, replaced, modified);
            if (!added.empty())
                observer.applicationLibraryDidAddApplications(library, added);
        });
}

void SHApplicationLibrary::uninstallApplication(const std::string& bundleIdentifier,
                                                const std::function<void(bool)>& completion)
{
    queue_->async([library = std::static_pointer_cast<SHApplicationLibrary>(shared_from_this()), bundleIdentifier,
                   completion] {
        auto info = library->installedApplicationWithBundleIdentifier(bundleIdentifier);
        // The shell's own bundle is not the library's to remove.
        const bool removable = info && info->bundleURL() != FNBundle::mainBundle()->bundlePath();
        if (removable) {
            FNFileManager::defaultManager()->removeItemAtPath(info->bundleURL());
            library->rescan();
        }
        // After the removal's report, which is queued behind this block.
        library->queue_->async([completion, removable] {
            if (completion)
                completion(removable);
        });
    });
}

void SHApplicationLibrary::demoteApplication(const std::string& bundleIdentifier)
{
    Infos demoted;
    {
        std::lock_guard lock(mutex_);
        demoted_.insert(bundleIdentifier);
        auto found = std::find_if(applications_.begin(), applications_.end(),
                                  [&](const auto& info) { return info->bundleIdentifier() == bundleIdentifier; });
        if (found == applications_.end())
            return;
        demoted.push_back(*found);
        applications_.erase(found);
        _setApplications(std::move(applications_));
    }
    tellPreparersThenObservers(
        [demoted](SHApplicationLibraryPreInstallClient& client, SHApplicationLibrary& library, std::function<void()> completion) {
            client.applicationLibraryDidDemoteApplicationsCompletion(library, demoted, std::move(completion));
        },
        [demoted](SHApplicationLibraryObserver& observer, SHApplicationLibrary& library) {
            observer.applicationLibraryDidDemoteApplications(library, demoted);
        });
}

void SHApplicationLibrary::installApplicationBundle(const std::string& folderName, const FNValue& infoDictionary)
{
    const std::string bundle = FNPathByAppendingComponent(FNDevice::applicationsDirectory(), folderName + ".app");
    FNFileManager::defaultManager()->createDirectoryAtPath(bundle, true);
    FNPropertyListSerialization::writePropertyListToFile(infoDictionary, FNPathByAppendingComponent(bundle, "Info.plist"),
                                                         FNPropertyListFormat::XML);
    if (auto identifier = infoDictionary[kFCBundleIdentifierKey].asString(); identifier && SHIsValidBundleIdentifier(*identifier))
        noteBundleWrittenForIdentifier(std::string(*identifier));
    rescan();
}

std::string SHApplicationLibrary::sequenceNumbersPath()
{
    return FNPathByAppendingComponent(FNDevice::libraryDirectory(), "ApplicationLibrary/SequenceNumbers.plist");
}

void SHApplicationLibrary::noteBundleWrittenForIdentifier(const std::string& bundleIdentifier)
{
    const std::string path = sequenceNumbersPath();
    FNValue numbers = FNPropertyListSerialization::propertyListWithContentsOfFile(path).value_or(FNValue());
    if (!numbers.isDictionary())
        numbers = FNValue::dictionary();
    // One counter for every bundle, so a number is never handed out twice.
    std::int64_t next = 1;
    for (const auto& entry : *numbers.asDictionary())
        if (const std::int64_t number = entry.second.integerValue(0); number < std::numeric_limits<std::int64_t>::max())
            next = std::max(next, number + 1);
    numbers.set(bundleIdentifier, FNValue(next));
    FNFileManager::defaultManager()->createDirectoryAtPath(FNPathByDeletingLastComponent(path), true);
    if (!FNPropertyListSerialization::writePropertyListToFile(numbers, path, FNPropertyListFormat::Binary))
        FNLog("Application library: the sequence number of %@ could not be written", bundleIdentifier);
}

void SHApplicationLibrary::removeApplicationForTesting(const std::string& bundleIdentifier)
{
    if (auto info = installedApplicationWithBundleIdentifier(bundleIdentifier))
        FNFileManager::defaultManager()->removeItemAtPath(info->bundleURL());
    rescan();
}

// Placeholders and downloads.

std::vector<std::shared_ptr<SHApplicationPlaceholder>> SHApplicationLibrary::allPlaceholders() const
{
    std::lock_guard lock(mutex_);
    return placeholders_;
}

std::shared_ptr<SHApplicationPlaceholder>
SHApplicationLibrary::placeholderWithBundleIdentifier(const std::string& bundleIdentifier) const
{
    std::lock_guard lock(mutex_);
    auto found = std::find_if(placeholders_.begin(), placeholders_.end(),
                              [&](const auto& placeholder) { return placeholder->bundleIdentifier() == bundleIdentifier; });
    return found == placeholders_.end() ? nullptr : *found;
}

std::shared_ptr<SHApplicationPlaceholder> SHApplicationLibrary::addPlaceholder(const std::string& bundleIdentifier,
                                                                               const std::string& displayName,
                                                                               std::uint32_t installType)
{
    auto placeholder = std::make_shared<SHApplicationPlaceholder>(bundleIdentifier, displayName, installType);
    placeholder->setRequestHandler(
        [weakLibrary = std::weak_ptr(std::static_pointer_cast<SHApplicationLibrary>(shared_from_this()))](
            const std::shared_ptr<SHApplicationPlaceholder>& target, SHApplicationPlaceholder::Request request) {
            if (auto library = weakLibrary.lock())
                library->handlePlaceholderRequest(target, request);
        });
    {
        std::lock_guard lock(mutex_);
        std::erase_if(placeholders_, [&](const auto& held) { return held->isEqual(*placeholder); });
        placeholders_.push_back(placeholder);
    }
    FNLog("Application library: placeholder for %@ (%@, install type %u)", bundleIdentifier, displayName, installType);
    tellObservers([placeholder](SHApplicationLibraryObserver& observer, SHApplicationLibrary& library) {
        observer.applicationLibraryDidAddPlaceholders(library, {placeholder});
    });
    return placeholder;
}

void SHApplicationLibrary::cancelPlaceholder(const std::string& bundleIdentifier)
{
    std::shared_ptr<SHApplicationPlaceholder> cancelled;
    std::shared_ptr<Download> download;
    {
        std::lock_guard lock(mutex_);
        auto found = std::find_if(placeholders_.begin(), placeholders_.end(),
                                  [&](const auto& held) { return held->bundleIdentifier() == bundleIdentifier; });
        if (found == placeholders_.end())
            return;
        cancelled = *found;
        placeholders_.erase(found);
        if (auto running = downloads_.find(bundleIdentifier); running != downloads_.end()) {
            download = running->second;
            downloads_.erase(running);
        }
    }
    if (download && download->timer)
        download->timer->cancel();
    FNLog("Application library: the download of %@ is cancelled", bundleIdentifier);
    tellObservers([cancelled](SHApplicationLibraryObserver& observer, SHApplicationLibrary& library) {
        observer.applicationLibraryDidCancelPlaceholders(library, {cancelled});
    });
    updateNetworkUsage();
}

void SHApplicationLibrary::finishPlaceholder(const std::string& bundleIdentifier, const std::string& folderName,
                                             const FNValue& infoDictionary)
{
    {
        std::lock_guard lock(mutex_);
        std::erase_if(placeholders_, [&](const auto& held) { return held->bundleIdentifier() == bundleIdentifier; });
        downloads_.erase(bundleIdentifier);
        demoted_.erase(bundleIdentifier);
    }
    installApplicationBundle(folderName, infoDictionary);
    updateNetworkUsage();
}

std::shared_ptr<SHApplicationPlaceholder> SHApplicationLibrary::beginDownload(const SHApplicationDownload& script)
{
    auto download = std::make_shared<Download>();
    download->script = script;
    download->script.steps = std::max(1, script.steps);
    download->placeholder = addPlaceholder(script.bundleIdentifier, script.displayName, script.installType);
    {
        std::lock_guard lock(mutex_);
        downloads_[script.bundleIdentifier] = download;
    }
    scheduleDownloadStep(script.bundleIdentifier);
    updateNetworkUsage();
    return download->placeholder;
}

void SHApplicationLibrary::scheduleDownloadStep(const std::string& bundleIdentifier)
{
    std::lock_guard lock(mutex_);
    auto found = downloads_.find(bundleIdentifier);
    if (found == downloads_.end())
        return;
    found->second->stopped = false;
    found->second->timer = FNQueue::main()->asyncAfter(
        found->second->script.stepInterval,
        [weakLibrary = std::weak_ptr(std::static_pointer_cast<SHApplicationLibrary>(shared_from_this())), bundleIdentifier] {
            if (auto library = weakLibrary.lock())
                library->playDownloadStep(bundleIdentifier);
        });
}

void SHApplicationLibrary::playDownloadStep(const std::string& bundleIdentifier)
{
    std::shared_ptr<Download> download;
    {
        std::lock_guard lock(mutex_);
        auto found = downloads_.find(bundleIdentifier);
        if (found == downloads_.end() || found->second->stopped)
            return;
        download = found->second;
    }
    const SHApplicationDownload& script = download->script;
    SHApplicationPlaceholder& placeholder = *download->placeholder;
    if (download->stepsDone >= script.steps) {
        finishPlaceholder(bundleIdentifier, script.folderName, script.infoDictionary);
        return;
    }
    const double next = double(download->stepsDone + 1) / script.steps;
    if (next > script.failsAt) {
        download->stopped = true;
        placeholder.setInstallState(SHApplicationPlaceholderInstallStateFailed);
        updateNetworkUsage();
        return;
    }
    ++download->stepsDone;
    placeholder.setInstallState(SHApplicationPlaceholderInstallStateDownloading);
    placeholder.setPercentComplete(next);
    if (download->stepsDone == script.steps) {
        placeholder.setPausable(false);
        placeholder.setCancellable(false);
        placeholder.setInstallPhase(SHApplicationPlaceholderInstallPhaseInstalling);
    }
    scheduleDownloadStep(bundleIdentifier);
}

void SHApplicationLibrary::handlePlaceholderRequest(const std::shared_ptr<SHApplicationPlaceholder>& placeholder,
                                                    SHApplicationPlaceholder::Request request)
{
    const std::string& bundleIdentifier = placeholder->bundleIdentifier();
    if (request == SHApplicationPlaceholder::Request::Cancel) {
        if (placeholder->isCancellable())
            cancelPlaceholder(bundleIdentifier);
        return;
    }
    std::shared_ptr<Download> download;
    {
        std::lock_guard lock(mutex_);
        if (auto found = downloads_.find(bundleIdentifier); found != downloads_.end())
            download = found->second;
    }
    if (!download)
        return;
    if (request == SHApplicationPlaceholder::Request::Pause) {
        if (download->stopped || !placeholder->isPausable())
            return;
        download->stopped = true;
        if (download->timer)
            download->timer->cancel();
        placeholder->setInstallState(SHApplicationPlaceholderInstallStatePaused);
    } else {
        // Prioritizing resumes a paused download and retries a failed one.
        if (!download->stopped)
            return;
        if (placeholder->installState() == SHApplicationPlaceholderInstallStateFailed)
            download->script.failsAt = 2.0;
        placeholder->setInstallState(download->stepsDone > 0 ? SHApplicationPlaceholderInstallStateDownloading
                                                             : SHApplicationPlaceholderInstallStateWaiting);
        scheduleDownloadStep(bundleIdentifier);
    }
    updateNetworkUsage();
}

bool SHApplicationLibrary::isUsingNetwork() const
{
    std::lock_guard lock(mutex_);
    return usingNetwork_;
}

void SHApplicationLibrary::updateNetworkUsage()
{
    bool changed = false, using_ = false;
    {
        std::lock_guard lock(mutex_);
        for (const auto& [identifier, download] : downloads_)
            using_ = using_ || !download->stopped;
        changed = using_ != usingNetwork_;
        usingNetwork_ = using_;
    }
    if (changed)
        tellObservers([using_](SHApplicationLibraryObserver& observer, SHApplicationLibrary& library) {
            observer.applicationLibraryNetworkUsageDidChange(library, using_);
        });
}
