#pragma once

#include "foundation/FNFileDescriptor.h"
#include "foundation/FNSavedFile.h"
#include "foundation/FNValue.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the application data stores' files held when a store last read or wrote one, kept across
// starts in one file of the device's caches, so that a start reads no store file that did not
// change: an entry serves only while the store's file still has the file number, kind, size and
// change times noted then (one look at the file, beneath the stores' directory, without following
// a link). Only small stores are kept. The file holds the identifiers in order, their stamps in one
// data value and their values in like order, so that reading it makes no object for each store. A
// corrupt index is set aside with a log line and the stores read their files; an unreadable one is
// left as it is and not written. One per process, for the device it was opened on. Thread-safe.
class KLSApplicationDataStoreIndex {
public:
    // File number, kind, size and change times.
    using Stamp = std::array<std::int64_t, 5>;

    static KLSApplicationDataStoreIndex& shared();

    // The index's device path.
    static std::string path();

    // The stamp of the store's file as it is now; nothing when it is missing, no plain file or
    // cannot be looked at.
    std::optional<Stamp> stampOfStore(const std::string& bundleIdentifier);
    // The values (a dictionary) kept for the store when its file still has the stamp (taken now),
    // shared with the index; else null.
    FNValue valuesOfUnchangedStore(const std::string& bundleIdentifier);
    // What the store's file holds (a dictionary) with the stamp it had before it was read or after
    // it was written; without a stamp the store's entry is dropped.
    void noteStore(const std::string& bundleIdentifier, const std::optional<Stamp>& stamp, const FNValue& values);
    // Writes the index when anything changed, with the stores noted or used since it was opened.
    void save();

    // The process ends, for tests: what was noted and not saved is gone.
    void resetForTesting();

private:
    KLSApplicationDataStoreIndex() = default;

    // A store's stamp and values (null when dropped or unusable), and whether it was noted or
    // used since the index was opened.
    struct Entry {
        Stamp stamp{};
        FNValue values;
        bool used = false;
    };
    // Where the store's entry is, and its place in kept_ if there.
    static constexpr std::size_t kNotKept = std::size_t(-1);
    struct Found {
        Entry* entry = nullptr;
        std::size_t keptIndex = kNotKept;
    };
    Found find(std::string_view bundleIdentifier);

    // Opens the index for the current device when it is for another (lock held).
    void openIfNeeded();
    // Takes the stores out of what the file held, which nothing else holds; none when its parts
    // do not agree (lock held).
    void takeKeptStores(FNValue& read);
    // The identifier of the entry of kept_ at the place.
    std::string_view keptIdentifier(std::size_t index) const { return *(*keptIdentifiers_.asArray())[index].asString(); }
    // The stamp of the store's file as it is now (lock held, index open).
    std::optional<Stamp> currentStamp(const std::string& bundleIdentifier);

    std::mutex mutex_;
    std::optional<std::string> deviceRoot_;
    std::unique_ptr<FNSavedFile> file_;
    // The stores' directory as it was when the index was opened.
    FNFileDescriptor directory_;
    // The identifiers the index file held, in rising order (an array of strings as it was read),
    // and their stores' entries in like order.
    FNValue keptIdentifiers_;
    std::vector<Entry> kept_;
    // The place after the entry of kept_ last found: stores are asked for mostly in the order of
    // their identifiers, as the library lists its applications, so that entry is tried first.
    std::size_t nextKept_ = 0;
    // Stores the file did not hold, noted since (all of them used).
    std::map<std::string, Entry, std::less<>> added_;
    bool changed_ = false;
};
