#include "keelson/KLSApplicationDataStore.h"
#include "keelson/KLSApplicationDataStoreIndex.h"

#include "foundation/FNDevice.h"
#include "foundation/FNDurableWriteBatch.h"
#include "foundation/FNQueue.h"
#include "foundation/FNDeviceRootGeneration.h"
#include "foundation/FNFileManager.h"
#include "foundation/FNFormat.h"
#include "foundation/FNLog.h"
#include "foundation/FNProcessState.h"
#include "foundation/FNPropertyListSerialization.h"
#include "foundation/FNString.h"
#include "keelson/KLSApplicationStateSimulation.h"
#include "keelson/KLSServerSimulation.h"

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstring>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include <fcntl.h>

namespace {

// Far more than any application keeps; a larger file is not read into the shell.
constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;
// File names stay well inside what a file system allows.
constexpr std::size_t kMaxBundleIdentifierLength = 200;
constexpr const char* kFileDescription = "Application data store file";

std::mutex storesMutex;
// Looked up once for every installed application at every start: hashed, as identifiers share
// long prefixes that make ordered comparisons slow. Keyed by the store's own identifier.
std::unordered_map<std::string_view, std::shared_ptr<KLSApplicationDataStore>, FNTransparentStringHash> stores;

std::mutex deviceRootMutex;
std::shared_ptr<const std::string> deviceRoot;

// The device's host directory as one string for all the stores: each keeps the one it loaded for.
std::shared_ptr<const std::string> sharedDeviceRoot()
{
    std::lock_guard lock(deviceRootMutex);
    if (!deviceRoot || !FNDevice::rootPathIs(*deviceRoot))
        deviceRoot = std::make_shared<const std::string>(FNDevice::rootPath());
    return deviceRoot;
}

const FNProcessStateReset kResetStores([] { KLSApplicationDataStore::removeAllStoresForTesting(); });

// The thread's scopes of deferred writes, the stores changed in them and whether the index is to
// be saved after them.
struct DeferredWriting {
    int depth = 0;
    std::vector<std::shared_ptr<KLSApplicationDataStore>> stores;
    bool saveIndex = false;
    // The device whose stores' directory the scope listed, and the names it held (none when it is
    // missing). A store's file is written only through its store, loaded by then: a store loaded
    // later in the scope whose files were not listed has no file to look for.
    std::shared_ptr<const std::string> listedRoot;
    std::unordered_set<std::string> listedNames;
    // Kept listings alive on the thread: the listing outlives the scopes while there are.
    int keptListings = 0;

    void forgetListing()
    {
        listedRoot.reset();
        listedNames = {};
    }
};
thread_local DeferredWriting deferredWriting;

// Whether, in a scope of deferred writes, a store's file and its previous one are both missing:
// a first boot asks for every application's store, and looking for each file (and its previous
// one) costs the kernel a path walk apiece where one listing of the directory tells.
bool storeFilesMissingInDeferredScope(const std::shared_ptr<const std::string>& root, const FNSavedFile& file)
{
    if (deferredWriting.depth == 0)
        return false;
    const std::string directory = KLSApplicationDataStore::storeDirectory();
    if (FNPathByDeletingLastComponent(file.path()) != directory ||
        FNPathByDeletingLastComponent(file.previousPath()) != directory)
        return false;
    if (deferredWriting.listedRoot != root) {
        FNError error;
        const std::optional<std::vector<FNDirectoryEntry>> entries =
            FNFileManager::defaultManager()->entriesOfDirectoryAtPath(directory, &error);
        // A directory that cannot be listed leaves each store to look for its own files.
        if (!entries && !(error.domain == kFNPOSIXErrorDomain && error.code == ENOENT))
            return false;
        deferredWriting.listedNames.clear();
        for (const FNDirectoryEntry& entry : entries.value_or(std::vector<FNDirectoryEntry>{}))
            deferredWriting.listedNames.insert(entry.name);
        deferredWriting.listedRoot = root;
    }
    const std::unordered_set<std::string>& names = deferredWriting.listedNames;
    return !names.contains(FNLastPathComponent(file.path())) && !names.contains(FNLastPathComponent(file.previousPath()));
}

const std::shared_ptr<FNQueue>& writerQueue()
{
    static const std::shared_ptr<FNQueue> queue = FNQueue::serial("com.varnel.keelson.application-data-store-writer");
    return queue;
}

// Deferred writes of scopes that ended on the main thread, waiting for its turn to end: a first
// boot's scope ends inside the boot, whose first frame need not share the machine with thousands
// of file writes.
std::mutex waitingMutex;
std::vector<std::function<void()>> waitingWrites;

// Hands the waiting writes to the writer queue, in the order their scopes ended.
void handOverWaitingWrites()
{
    std::vector<std::function<void()>> writes;
    {
        std::lock_guard lock(waitingMutex);
        writes.swap(waitingWrites);
    }
    for (auto& write : writes)
        writerQueue()->async(std::move(write));
}

bool isPropertyListValue(const FNValue& value)
{
    switch (value.type()) {
    case FNValue::Type::Null:
    case FNValue::Type::Object: return false;
    case FNValue::Type::Array:
        for (const FNValue& item : *value.asArray())
            if (!isPropertyListValue(item))
                return false;
        return true;
    case FNValue::Type::Dictionary:
        for (const auto& [key, item] : *value.asDictionary())
            if (!isPropertyListValue(item))
                return false;
        return true;
    default: return true;
    }
}

// The word with every byte set to the one given.
constexpr std::uint64_t eachByte(std::uint8_t byte)
{
    return 0x0101010101010101ull * byte;
}

// The high bit of each byte of the word that is zero, and no other bit.
constexpr std::uint64_t zeroBytes(std::uint64_t word)
{
    constexpr std::uint64_t low = eachByte(0x7F);
    return ~(((word & low) + low) | word | low);
}

bool isNumberType(FNValue::Type type)
{
    return type == FNValue::Type::Boolean || type == FNValue::Type::Integer || type == FNValue::Type::Real;
}

} // namespace

bool KLSApplicationDataStoreIsUsableBundleIdentifier(std::string_view bundleIdentifier)
{
    if (bundleIdentifier.empty() || bundleIdentifier.size() > kMaxBundleIdentifierLength || bundleIdentifier.front() == '.')
        return false;
    // Eight bytes at a time: asked twice for every installed application at every start.
    const char* bytes = bundleIdentifier.data();
    const std::size_t size = bundleIdentifier.size();
    std::uint64_t refused = 0;
    // Notes the word's refused bytes and dots after a dot; answers whether it ends in a dot.
    const auto check = [&refused](std::uint64_t word, bool dotBefore) {
        if constexpr (std::endian::native == std::endian::big)
            word = __builtin_bswap64(word);
        const std::uint64_t dots = zeroBytes(word ^ eachByte('.'));
        refused |= zeroBytes(word & eachByte(0xE0)) | zeroBytes(word ^ eachByte(0x7F)) | zeroBytes(word ^ eachByte('/')) |
                   (dots & (dots >> 8)) | (dotBefore ? dots & 0x80 : 0);
        return (dots >> 63) != 0;
    };
    const auto wordAt = [bytes](std::size_t at) {
        std::uint64_t word;
        std::memcpy(&word, bytes + at, 8);
        return word;
    };
    if (size < 8) {
        // Padded with letters.
        std::uint64_t word = eachByte('a');
        std::memcpy(&word, bytes, size);
        check(word, false);
    } else {
        bool dotBefore = false;
        for (std::size_t at = 0; at + 8 <= size; at += 8)
            dotBefore = check(wordAt(at), dotBefore);
        // The last word overlaps the one before, which looked at every pair of bytes they share.
        if (size % 8 != 0)
            check(wordAt(size - 8), false);
    }
    return refused == 0;
}

KLSApplicationDataStore::KLSApplicationDataStore(ConstructionKey, std::string bundleIdentifier)
    : bundleIdentifier_(std::move(bundleIdentifier))
{
}

std::shared_ptr<KLSApplicationDataStore> KLSApplicationDataStore::storeForApplication(const std::string& bundleIdentifier)
{
    if (!KLSApplicationDataStoreIsUsableBundleIdentifier(bundleIdentifier)) {
        FNLogError("Refusing an application data store for the bundle identifier '%@': it cannot name a store file",
                   bundleIdentifier);
        return nullptr;
    }
    std::lock_guard lock(storesMutex);
    if (auto found = stores.find(bundleIdentifier); found != stores.end())
        return found->second;
    // One block for the store and its count: one is made for every installed application.
    auto store = std::make_shared<KLSApplicationDataStore>(ConstructionKey(), bundleIdentifier);
    stores.emplace(store->bundleIdentifier(), store);
    return store;
}

void KLSApplicationDataStore::removeAllStoresForTesting()
{
    // Writes handed over before the process ended are done before the next one starts.
    waitForDeferredWrites();
    std::lock_guard lock(storesMutex);
    stores.clear();
    // Stores made from now on read their files: a listing taken for the dropped ones tells them nothing.
    deferredWriting.forgetListing();
    KLSApplicationDataStoreIndex::shared().resetForTesting();
}

void KLSApplicationDataStore::setPrefetchedKeys(std::vector<std::string> keys)
{
    FNValue::Array array(keys.begin(), keys.end());
    KLSServerSimulation::recordingCall("KLSApplicationDataStoreSetPrefetchedKeys", {FNValue(std::move(array))})
        ->applicationStates()
        ->setApplicationDataStorePrefetchedKeys(std::move(keys));
}

std::vector<std::string> KLSApplicationDataStore::prefetchedKeys()
{
    return KLSServerSimulation::sharedInstance()->applicationStates()->applicationDataStorePrefetchedKeys();
}

std::string KLSApplicationDataStore::storeDirectory()
{
    return FNPathByAppendingComponent(FNDevice::libraryDirectory(), "Keelson/ApplicationDataStore");
}

std::string KLSApplicationDataStore::filePath() const
{
    return FNPathByAppendingComponent(storeDirectory(), bundleIdentifier_ + ".plist");
}

FNValue KLSApplicationDataStore::objectForKey(std::string_view key) const
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return values_[key];
}

FNValue KLSApplicationDataStore::safeObjectForKeyOfType(std::string_view key, FNValue::Type type) const
{
    FNValue value = objectForKey(key);
    if (value.type() == type || (isNumberType(type) && isNumberType(value.type())))
        return value;
    return FNValue();
}

bool KLSApplicationDataStore::setObjectForKey(const FNValue& value, const std::string& key)
{
    return setObjectsForKeys({{key, value}});
}

bool KLSApplicationDataStore::setObjectsForKeys(const FNValue::Dictionary& values)
{
    bool refused = false;
    for (const auto& [key, value] : values)
        if (!value.isNull() && !isPropertyListValue(value)) {
            FNLogError("Application data store %@ refuses the value for the key %@: it is not a property list",
                       bundleIdentifier_, key);
            refused = true;
        }
    if (refused)
        return false;
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    // No null is kept, so a key to remove that is missing reads as the null asked for. Unchanged
    // values are not copied away from the index.
    if (std::all_of(values.begin(), values.end(), [this](const auto& item) { return values_[item.first] == item.second; }))
        return true;
    FNValue::Dictionary& stored = values_.mutableDictionary();
    for (const auto& [key, value] : values)
        if (value.isNull())
            stored.erase(key);
        else
            stored.insert_or_assign(key, value);
    valuesGeneration_.fetch_add(1, std::memory_order_release);
    writeFile();
    return true;
}

void KLSApplicationDataStore::removeObjectForKey(const std::string& key)
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    if (!values_.contains(key))
        return;
    values_.remove(key);
    valuesGeneration_.fetch_add(1, std::memory_order_release);
    writeFile();
}

FNValue KLSApplicationDataStore::dictionaryRepresentation() const
{
    std::lock_guard lock(mutex_);
    loadIfNeeded();
    return values_;
}

std::string KLSApplicationDataStore::description() const
{
    return FNFormat("<%s: %p> %s", className(), static_cast<const void*>(this), bundleIdentifier_);
}

void KLSApplicationDataStore::loadIfNeeded() const
{
    // Every read of every store passes here: the root is compared only when it may have moved.
    const std::uint64_t rootGeneration = FNDeviceRootGeneration();
    if (loadedDeviceRoot_ && rootGeneration == comparedRootGeneration_)
        return;
    comparedRootGeneration_ = rootGeneration;
    if (loadedDeviceRoot_ && FNDevice::rootPathIs(*loadedDeviceRoot_))
        return;
    // Nothing of another device carries over to this one.
    loadedDeviceRoot_ = sharedDeviceRoot();
    // Whatever this load reads below, under the same lock, is of the new count.
    valuesGeneration_.fetch_add(1, std::memory_order_release);
    values_ = FNValue::dictionary();
    file_.reset();
    KLSApplicationDataStoreIndex& index = KLSApplicationDataStoreIndex::shared();
    if (FNValue known = index.valuesOfUnchangedStore(bundleIdentifier_); !known.isNull()) {
        values_ = std::move(known);
        return;
    }
    file_ = std::make_unique<FNSavedFile>(filePath(), kFileDescription, kMaxFileBytes);
    if (storeFilesMissingInDeferredScope(loadedDeviceRoot_, *file_)) {
        file_->noteFilesKnownMissing();
        index.noteStore(bundleIdentifier_, std::nullopt, values_);
        return;
    }
    // Stamped before the read: a file replaced meanwhile no longer has the stamp, so the values
    // read never stand for it.
    const std::optional<KLSApplicationDataStoreIndex::Stamp> stamp = index.stampOfStore(bundleIdentifier_);
    const FNSavedFile::Reading reading = file_->read();
    if (reading.hasValue())
        values_ = reading.value;
    const bool readWhole = reading.state == FNSavedFileState::Read && !reading.fromPrevious;
    index.noteStore(bundleIdentifier_, readWhole ? stamp : std::nullopt, values_);
}

FNSavedFile& KLSApplicationDataStore::savedFile()
{
    // Most stores are only read, from the index: their file object is made for the first write.
    if (!file_) {
        file_ = std::make_unique<FNSavedFile>(filePath(), kFileDescription, kMaxFileBytes);
        file_->noteCurrentFileReadElsewhere();
    }
    return *file_;
}

void KLSApplicationDataStore::writeFile()
{
    if (deferredWriting.depth > 0) {
        if (!std::exchange(writeDeferred_, true))
            deferredWriting.stores.push_back(std::static_pointer_cast<KLSApplicationDataStore>(shared_from_this()));
        return;
    }
    writeFileNow();
}

void KLSApplicationDataStore::writeDeferredFile(const std::shared_ptr<const std::string>& deviceRoot)
{
    std::lock_guard lock(mutex_);
    if (!std::exchange(writeDeferred_, false) || loadedDeviceRoot_ != deviceRoot || !FNDevice::rootPathIs(*deviceRoot))
        return;
    writeFileNow();
}

void KLSApplicationDataStore::writeFileNow()
{
    writeDeferred_ = false;
    FNSavedFile& file = savedFile();
    if (!file.isWritable()) {
        FNLogError("Application data store %@ is not saved: its file %@ could not be read", bundleIdentifier_,
                   filePath());
        return;
    }
    std::string error;
    KLSApplicationDataStoreIndex& index = KLSApplicationDataStoreIndex::shared();
    if (!file.write(values_, FNPropertyListFormat::Binary, &error)) {
        FNLogError("Application data store %@ cannot be saved: %@", bundleIdentifier_, error);
        index.noteStore(bundleIdentifier_, std::nullopt, values_);
        return;
    }
    index.noteStore(bundleIdentifier_, index.stampOfStore(bundleIdentifier_), values_);
}

void KLSApplicationDataStore::saveIndex()
{
    if (deferredWriting.depth > 0) {
        deferredWriting.saveIndex = true;
        return;
    }
    KLSApplicationDataStoreIndex::shared().save();
}

KLSApplicationDataStore::KeptListing::KeptListing() : thread_(&deferredWriting)
{
    ++deferredWriting.keptListings;
}

KLSApplicationDataStore::KeptListing::~KeptListing()
{
    // The count is of the thread that made it; another thread's is not this one's to change.
    if (thread_ != &deferredWriting)
        return;
    if (--deferredWriting.keptListings == 0 && deferredWriting.depth == 0)
        deferredWriting.forgetListing();
}

KLSApplicationDataStore::DeferredWrites::DeferredWrites()
{
    ++deferredWriting.depth;
}

KLSApplicationDataStore::DeferredWrites::~DeferredWrites()
{
    if (--deferredWriting.depth > 0)
        return;
    if (deferredWriting.keptListings == 0)
        deferredWriting.forgetListing();
    auto stores = std::exchange(deferredWriting.stores, {});
    const bool saveIndex = std::exchange(deferredWriting.saveIndex, false);
    if (stores.empty() && !saveIndex)
        return;
    auto write = [stores = std::move(stores), saveIndex, root = sharedDeviceRoot()] {
        {
            FNDurableWriteBatch batch;
            for (const auto& store : stores)
                store->writeDeferredFile(root);
        }
        // The index notes the files as written, so it follows them; never onto another device.
        if (saveIndex && FNDevice::rootPathIs(*root))
            KLSApplicationDataStoreIndex::shared().save();
    };
    if (!FNQueue::main()->isCurrent()) {
        writerQueue()->async(std::move(write));
        return;
    }
    bool first = false;
    {
        std::lock_guard lock(waitingMutex);
        first = waitingWrites.empty();
        waitingWrites.push_back(std::move(write));
    }
    if (first)
        FNQueue::main()->async(handOverWaitingWrites);
}

void KLSApplicationDataStore::handOverDeferredWrites()
{
    handOverWaitingWrites();
}

void KLSApplicationDataStore::waitForDeferredWrites()
{
    handOverWaitingWrites();
    writerQueue()->sync([] {});
}
