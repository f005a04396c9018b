#pragma once

#include "foundation/FNObject.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNValue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One application's persistent key-value store kept by the event-routing server: property-list
// values by key that survive restarts, one store object per bundle identifier. Each application's
// values live in one binary property list, "/home/Library/Keelson/ApplicationDataStore/<bundle
// identifier>.plist", rewritten atomically on every change; the file it replaces is kept as
// "<...>.plist.previous". A corrupt file is set aside ("<...>.plist.corrupt") and the previous one
// is read instead; a file that cannot be read at all is never written over. A file unchanged since
// the last start noted it in the stores' index is not read again. Thread-safe.
class KLSApplicationDataStore : public FNObject {
public:
    // The store of the application; the same object for the identifier for the life of the
    // process. nullptr, with a log line, for an identifier that cannot name a file of its own
    // (empty, with a '/', "..", a leading '.' or a control character).
    static std::shared_ptr<KLSApplicationDataStore> storeForApplication(const std::string& bundleIdentifier);

    // The keys the server hands over with a store before they are asked for; the server keeps
    // the list (the simulated one records the call).
    static void setPrefetchedKeys(std::vector<std::string> keys);
    static std::vector<std::string> prefetchedKeys();

    // The device path of the directory that holds the stores' files.
    static std::string storeDirectory();

    const std::string& bundleIdentifier() const { return bundleIdentifier_; }
    // The device path of this store's file.
    std::string filePath() const;

    // The value, or null.
    FNValue objectForKey(std::string_view key) const;
    // Moves on whenever the values may have changed (written, removed, or read again for another
    // device); with the device root generation unmoved too, values read at the same count hold.
    std::uint64_t valuesGeneration() const { return valuesGeneration_.load(std::memory_order_acquire); }
    // The value when it is of the type, else null. Booleans, integers and reals are one type,
    // numbers: asking for any of them answers any number.
    FNValue safeObjectForKeyOfType(std::string_view key, FNValue::Type type) const;
    // Keeps a property-list value (null removes the key) and writes the file; a value that holds
    // an object reference is refused with a log line. Answers whether the value is kept.
    bool setObjectForKey(const FNValue& value, const std::string& key);
    // Keeps every value of the table the same way (null removes its key) in one write of the file,
    // so the file never holds some of them without the others. A table with any value that is no
    // property list changes nothing and answers false.
    bool setObjectsForKeys(const FNValue::Dictionary& values);
    void removeObjectForKey(const std::string& key);
    // Every key with its value.
    FNValue dictionaryRepresentation() const;

    // Keeps what the stores' files hold now for the next start, so that it reads only the files
    // that changed (see KLSApplicationDataStoreIndex).
    static void saveIndex();

    // While one lives on a thread, the files of the stores that thread changes, and the index it
    // saves, are written once it ends, on a writer queue of the stores, in one durable batch: a
    // first boot notes something in every application's store without writing thousands of files
    // on its way to the first frame. A scope that ends on the main thread hands its writes over
    // once the main queue's current block is done, so they do not run beside the rest of a boot. The values read back at once; a write of the same store
    // made outside such a scope meanwhile writes at once, as always. Scopes nest.
    class DeferredWrites {
    public:
        DeferredWrites();
        ~DeferredWrites();
        DeferredWrites(const DeferredWrites&) = delete;
        DeferredWrites& operator=(const DeferredWrites&) = delete;
    };
    // While one lives on a thread, the stores' directory that thread's scopes of deferred writes
    // list to tell which stores have no file is listed once for all of them: a boot whose stores
    // are read in many scopes, a few at a time, lists it once. The files written meanwhile are of
    // stores loaded by then, which never read them. It ends on the thread that made it.
    class KeptListing {
    public:
        KeptListing();
        ~KeptListing();
        KeptListing(const KeptListing&) = delete;
        KeptListing& operator=(const KeptListing&) = delete;

    private:
        const void* thread_;
    };
    // Hands over the writes waiting for the main queue and waits until the writer is done.
    static void waitForDeferredWrites();
    // Hands the writes waiting for the main queue to the writer queue and returns: at the process's
    // end, when the main queue runs no more blocks, the caller bounds the wait for them.
    static void handOverDeferredWrites();

    // The process ends, for tests: the store objects are dropped, so the next store of an
    // identifier reads its file again.
    static void removeAllStoresForTesting();

    std::string description() const override;

    // Made only by storeForApplication.
    class ConstructionKey {
        friend class KLSApplicationDataStore;
        ConstructionKey() = default;
    };
    KLSApplicationDataStore(ConstructionKey, std::string bundleIdentifier);

private:
    // Reads the file on first use and again when the device changed (lock held).
    void loadIfNeeded() const;
    // Writes values_, keeping the file it replaces, or leaves it to the thread's deferred writes
    // (lock held).
    void writeFile();
    void writeFileNow();
    // The deferred write, on the writer queue: only while the store is still of the device it was
    // changed on, and not written since.
    void writeDeferredFile(const std::shared_ptr<const std::string>& deviceRoot);
    // The store's file, made when the values came from the index, which knows it good (lock held).
    FNSavedFile& savedFile();

    const std::string bundleIdentifier_;
    mutable std::mutex mutex_;
    // The host directory of the device last loaded, one copy shared by every store.
    mutable std::shared_ptr<const std::string> loadedDeviceRoot_;
    // The device root generation it was last compared at.
    mutable std::uint64_t comparedRootGeneration_ = 0;
    // The store's file on the device last loaded: kept with its previous good file, and not written
    // while a file of it could not be read. None until a write when the index held the values.
    mutable std::unique_ptr<FNSavedFile> file_;
    // A dictionary, shared with the stores' index until it changes.
    mutable FNValue values_ = FNValue::dictionary();
    // Changed in a scope of deferred writes, and its file not written since (lock held).
    bool writeDeferred_ = false;
    // Moved on under the lock with every change of values_.
    mutable std::atomic<std::uint64_t> valuesGeneration_{0};
};

// Whether a bundle identifier can name a store file inside the store directory.
bool KLSApplicationDataStoreIsUsableBundleIdentifier(std::string_view bundleIdentifier);
