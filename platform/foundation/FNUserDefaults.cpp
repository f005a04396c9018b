#include "foundation/FNUserDefaults.h"

#include "foundation/FNDevice.h"
#include "foundation/FNFileIO.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLocale.h"
#include "foundation/FNLog.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNQueue.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNTimeZone.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <utility>
#include <vector>

struct FNUserDefaults::KeyObserver {
    std::set<std::string, std::less<>> keys;
    std::shared_ptr<FNQueue> queue;
    KeyObserverBlock block;
    std::atomic<bool> ended{false};
};

namespace {

bool isUsableDomainName(const std::string& domain)
{
    return !domain.empty() && domain != "." && domain != ".." && domain.find('/') == std::string::npos &&
           domain.find('\0') == std::string::npos;
}

// The domains whose changes wait for a synchronize, so that the process's end can write them.
std::mutex& scheduledMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::weak_ptr<FNUserDefaults>>& scheduledDomains()
{
    static std::vector<std::weak_ptr<FNUserDefaults>> domains;
    return domains;
}

// Every object made on a domain, so that removing the domain reaches each of them.
std::mutex& liveMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::vector<std::weak_ptr<FNUserDefaults>>& liveDomains()
{
    static std::vector<std::weak_ptr<FNUserDefaults>> domains;
    return domains;
}

} // namespace

FNUserDefaults::FNUserDefaults(std::string domain) : domain_(std::move(domain)) {}

FNUserDefaults::~FNUserDefaults() = default;

std::shared_ptr<FNUserDefaults> FNUserDefaults::standardUserDefaults()
{
    // The shell's own domain changes on its frame-critical paths (the recents at every switch): its
    // file is written off the main thread.
    static FNProcessWide<FNUserDefaults> defaults([] {
        auto made = withDomain("com.varnel.hearth");
        made->setSynchronizesInBackground(true);
        return made;
    });
    return defaults.get();
}

std::shared_ptr<FNUserDefaults> FNUserDefaults::globalDomain()
{
    // The domain turns its locale and time-zone keys into the notifications, for as long as it lives.
    static std::vector<std::shared_ptr<FNNotificationObservation>> observations;
    static const FNProcessStateReset forget([] { observations.clear(); });
    static FNProcessWide<FNUserDefaults> defaults([] {
        auto made = withDomain(".GlobalPreferences");
        const auto post = [](const char* name) {
            return [name](const std::string&, const FNValue&) {
                FNNotificationCenter::defaultCenter()->postNotificationName(name);
            };
        };
        observations = {
            made->observeKeys({kFNGlobalPreferencesLocaleKey, kFNGlobalPreferencesLanguagesKey}, nullptr,
                              post(FNCurrentLocaleDidChangeNotification)),
            made->observeKeys({kFNGlobalPreferencesTimeZoneKey}, nullptr, post(FNSystemTimeZoneDidChangeNotification)),
        };
        return made;
    });
    return defaults.get();
}

std::shared_ptr<FNUserDefaults> FNUserDefaults::withDomain(const std::string& domain)
{
    auto made = std::make_shared<FNUserDefaults>(domain);
    std::lock_guard lock(liveMutex());
    std::erase_if(liveDomains(), [](const std::weak_ptr<FNUserDefaults>& weak) { return weak.expired(); });
    liveDomains().push_back(made);
    return made;
}

void FNUserDefaults::removePersistentDomainForName(const std::string& domain)
{
    std::vector<std::shared_ptr<FNUserDefaults>> objects;
    {
        std::lock_guard lock(liveMutex());
        for (const auto& weak : liveDomains())
            if (auto object = weak.lock(); object && object->domain() == domain)
                objects.push_back(std::move(object));
    }
    if (domain == domain_ && std::ranges::find(objects, this, &std::shared_ptr<FNUserDefaults>::get) == objects.end())
        objects.push_back(std::static_pointer_cast<FNUserDefaults>(shared_from_this()));
    // With no object on it in this process, one is made to empty the file.
    if (objects.empty())
        objects.push_back(withDomain(domain));
    for (const auto& object : objects) {
        std::vector<std::string> keys;
        {
            std::lock_guard lock(object->mutex_);
            object->loadIfNeeded();
            for (const auto& entry : object->values_)
                keys.push_back(entry.first);
        }
        for (const auto& key : keys)
            object->removeObjectForKey(key);
        object->synchronize();
    }
}

std::string FNUserDefaults::filePath() const
{
    return FNPathByAppendingComponent(FNDevice::preferencesDirectory(), domain_ + ".plist");
}

FNValue FNUserDefaults::objectForKey(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return effectiveValue(key);
}

FNValue FNUserDefaults::effectiveValue(std::string_view key) const
{
    if (auto found = values_.find(key); found != values_.end())
        return found->second;
    if (auto found = registered_.find(key); found != registered_.end())
        return found->second;
    return {};
}

void FNUserDefaults::setObjectForKey(const FNValue& value, const std::string& key)
{
    std::vector<Change> changes;
    {
        std::lock_guard lock(mutex_);
        loadIfNeeded();
        auto found = values_.find(key);
        if (value.isNull() ? found == values_.end() : found != values_.end() && found->second == value)
            return;
        const FNValue before = effectiveValue(key);
        if (value.isNull())
            values_.erase(found);
        else
            values_[key] = value;
        pendingKeys_.insert(key);
        scheduleSynchronize();
        if (FNValue after = effectiveValue(key); after != before)
            changes.push_back({key, std::move(after)});
    }
    announce(changes);
}

void FNUserDefaults::removeObjectForKey(const std::string& key)
{
    setObjectForKey(FNValue(), key);
}

std::optional<std::string> FNUserDefaults::stringForKey(std::string_view key) const
{
    const FNValue value = objectForKey(key);
    if (std::optional<std::string_view> text = value.asString())
        return std::string(*text);
    return std::nullopt;
}

FNValue FNUserDefaults::arrayForKey(std::string_view key) const
{
    FNValue value = objectForKey(key);
    return value.isArray() ? value : FNValue();
}

FNValue FNUserDefaults::dictionaryForKey(std::string_view key) const
{
    FNValue value = objectForKey(key);
    return value.isDictionary() ? value : FNValue();
}

void FNUserDefaults::registerDefaults(const FNValue& dictionary)
{
    const FNValue::Dictionary* entries = dictionary.asDictionary();
    if (!entries)
        return;
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : *entries) {
        if (value.isNull())
            registered_.erase(key);
        else
            registered_[key] = value;
    }
}

FNValue FNUserDefaults::dictionaryRepresentation() const
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    FNValue::Dictionary all = values_;
    all.insert(registered_.begin(), registered_.end());
    return FNValue(std::move(all));
}

bool FNUserDefaults::synchronize()
{
    std::vector<Change> changes;
    const bool succeeded = synchronizeFile(changes);
    announce(changes);
    return succeeded;
}

bool FNUserDefaults::synchronizeFile(std::vector<Change>& changes)
{
    // The file is read and written without the values' lock, so that this object's readers and
    // writers never wait for the disk; what they change meanwhile stays pending for the next time.
    std::lock_guard io(fileMutex_);
    std::shared_ptr<FNSavedFile> file;
    FNValue::Dictionary seen;
    std::set<std::string, std::less<>> written;
    {
        std::lock_guard lock(mutex_);
        synchronizeScheduled_ = false;
        if (loadIfNeeded())
            return isUsableDomainName(domain_) && file_->isWritable();
        file = file_;
        seen = values_;
        written = pendingKeys_;
    }
    const FNSavedFile::Reading reading = readFile(*file);
    if (reading.state == FNSavedFileState::Unreadable)
        return false;
    FNValue::Dictionary merged;
    if (reading.state == FNSavedFileState::Read)
        merged = *reading.value.asDictionary();
    else if (reading.state == FNSavedFileState::Corrupt || reading.fromPrevious) {
        // What this object last saw is the last good state: it goes back into the file.
        merged = seen;
        for (const auto& entry : seen)
            written.insert(entry.first);
    }
    for (const std::string& key : written) {
        if (auto found = seen.find(key); found != seen.end())
            merged[key] = found->second;
        else
            merged.erase(key);
    }
    const bool succeeded = written.empty() || writeFile(*file, merged);

    std::lock_guard lock(mutex_);
    // Another device's values came in meanwhile: nothing of this one's file applies to them.
    if (file_ != file)
        return false;
    for (const std::string& key : written) {
        const auto now = values_.find(key);
        const auto then = seen.find(key);
        const bool unchanged = (now == values_.end()) == (then == seen.end()) &&
                               (now == values_.end() || now->second == then->second);
        if (succeeded && unchanged)
            pendingKeys_.erase(key);
        else
            pendingKeys_.insert(key);
    }
    // Changes made while the file was worked on keep this object's values until they are written.
    for (const std::string& key : pendingKeys_) {
        if (auto found = values_.find(key); found != values_.end())
            merged[key] = found->second;
        else
            merged.erase(key);
    }
    std::set<std::string, std::less<>> keys;
    for (const auto* dictionary : {&values_, &merged})
        for (const auto& entry : *dictionary)
            keys.insert(entry.first);
    FNValue::Dictionary previous = std::move(values_);
    values_ = std::move(merged);
    for (const std::string& key : keys) {
        auto before = previous.find(key);
        auto after = values_.find(key);
        if ((before == previous.end()) != (after == values_.end()) ||
            (after != values_.end() && before->second != after->second))
            changes.push_back({key, effectiveValue(key)});
    }
    return succeeded;
}

void FNUserDefaults::setSynchronizesInBackground(bool flag)
{
    std::lock_guard lock(mutex_);
    synchronizesInBackground_ = flag;
}

std::shared_ptr<FNNotificationObservation> FNUserDefaults::observeKeys(std::vector<std::string> keys,
                                                                      std::shared_ptr<FNQueue> queue,
                                                                      KeyObserverBlock block)
{
    auto observer = std::make_shared<KeyObserver>();
    observer->keys.insert(keys.begin(), keys.end());
    observer->queue = std::move(queue);
    observer->block = std::move(block);
    {
        std::lock_guard lock(mutex_);
        std::erase_if(keyObservers_, [](const std::weak_ptr<KeyObserver>& weak) { return weak.expired(); });
        keyObservers_.push_back(observer);
    }
    // The guard owns the observer: once it ends, queued calls find nothing to run.
    return std::make_shared<FNNotificationObservation>([observer]() mutable {
        observer->ended = true;
        observer.reset();
    });
}

std::string FNUserDefaults::description() const
{
    return FNFormat("<%s: %p> %s", className(), static_cast<const void*>(this), domain_);
}

bool FNUserDefaults::loadIfNeeded() const
{
    if (loaded_ && FNDevice::rootPathIs(loadedDeviceRoot_))
        return false;
    // Nothing of another device carries over to this one.
    values_.clear();
    pendingKeys_.clear();
    loaded_ = true;
    loadedDeviceRoot_ = FNDevice::rootPath();
    file_ = std::make_shared<FNSavedFile>(filePath(), "Defaults file");
    const FNSavedFile::Reading reading = readFile(*file_);
    if (reading.hasValue())
        values_ = *reading.value.asDictionary();
    // A missing file whose damaged copy was set aside earlier is no empty domain either.
    fileWasDamaged_ = !reading.hasValue() && (reading.state != FNSavedFileState::Missing ||
                                              FNFileManager::defaultManager()->fileExistsAtPath(filePath() + ".corrupt"));
    valuesAreFromAnOlderCopy_ =
        reading.state != FNSavedFileState::Read && (reading.state != FNSavedFileState::Missing || reading.fromPrevious);
    return true;
}

bool FNUserDefaults::valuesAreFromAnOlderCopy() const
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return valuesAreFromAnOlderCopy_;
}

bool FNUserDefaults::fileWasDamaged() const
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return fileWasDamaged_;
}

FNSavedFile::Reading FNUserDefaults::readFile(FNSavedFile& file) const
{
    if (!isUsableDomainName(domain_)) {
        FNLogError("Defaults domain '%@' cannot have a file; its values are not saved", FNLogQuoted(domain_));
        // Never read, never written: a name that is no file name leads nowhere on the device.
        return {FNSavedFileState::Unreadable, FNValue(), false};
    }
    return file.read();
}

bool FNUserDefaults::writeFile(FNSavedFile& file, const FNValue::Dictionary& values)
{
    if (!isUsableDomainName(domain_))
        return false;
    return file.write(FNValue(values), FNPropertyListFormat::Binary);
}

void FNUserDefaults::scheduleSynchronize()
{
    auto self = std::static_pointer_cast<FNUserDefaults>(weak_from_this().lock());
    if (synchronizeScheduled_ || !self)
        return;
    synchronizeScheduled_ = true;
    const std::weak_ptr<FNUserDefaults> weak = self;
    {
        std::lock_guard lock(scheduledMutex());
        std::erase_if(scheduledDomains(), [](const std::weak_ptr<FNUserDefaults>& domain) { return domain.expired(); });
        scheduledDomains().push_back(weak);
    }
    if (!synchronizesInBackground_) {
        FNQueue::main()->async([weak] {
            if (auto defaults = weak.lock())
                defaults->synchronize();
        });
        return;
    }
    // A durable write costs the disk's time: the writer waits for it, the main thread does not. It
    // starts once the main queue's current turn is over, so what that turn changed is written once,
    // together.
    static const std::shared_ptr<FNQueue> writer = FNQueue::serial("com.varnel.foundation.defaults-writer");
    FNQueue::main()->async([weak] {
        writer->async([weak] {
            auto defaults = weak.lock();
            if (!defaults)
                return;
            auto changes = std::make_shared<std::vector<Change>>();
            defaults->synchronizeFile(*changes);
            if (!changes->empty())
                FNQueue::main()->async([weak, changes] {
                    if (auto defaults = weak.lock())
                        defaults->announce(*changes);
                });
        });
    });
}

bool FNUserDefaults::synchronizePendingBeforeExit()
{
    std::vector<std::weak_ptr<FNUserDefaults>> domains;
    {
        std::lock_guard lock(scheduledMutex());
        domains = std::exchange(scheduledDomains(), {});
    }
    bool succeeded = true;
    for (const std::weak_ptr<FNUserDefaults>& weak : domains)
        if (auto defaults = weak.lock()) {
            // Nothing is announced: no one is left to hear it.
            std::vector<Change> changes;
            succeeded = defaults->synchronizeFile(changes) && succeeded;
        }
    return succeeded;
}

void FNUserDefaults::announce(const std::vector<Change>& changes)
{
    if (changes.empty())
        return;
    std::vector<std::shared_ptr<KeyObserver>> observers;
    {
        std::lock_guard lock(mutex_);
        for (const auto& weak : keyObservers_)
            if (auto observer = weak.lock())
                observers.push_back(std::move(observer));
    }
    for (const Change& change : changes) {
        for (const auto& observer : observers) {
            if (observer->ended || !observer->keys.contains(change.key))
                continue;
            if (!observer->queue) {
                observer->block(change.key, change.value);
                continue;
            }
            observer->queue->async([weak = std::weak_ptr<KeyObserver>(observer), change] {
                if (auto live = weak.lock(); live && !live->ended)
                    live->block(change.key, change.value);
            });
        }
    }
    FNValue::Array keys;
    for (const Change& change : changes)
        keys.push_back(FNValue(change.key));
    FNNotificationCenter::defaultCenter()->postNotificationName(
        FNUserDefaultsDidChangeNotification, weak_from_this().lock(),
        FNValue::dictionary({{FNUserDefaultsChangedKeysKey, FNValue(std::move(keys))}}));
}
