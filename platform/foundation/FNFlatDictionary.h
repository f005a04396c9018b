#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

// A dictionary of string keys held as one vector of entries sorted by key: the few entries a value
// dictionary holds take one block instead of a node each, and are read and copied in one pass.
// It answers what callers ask of an ordered map; unlike one, inserting or erasing moves the entries
// after the place, so references and iterators into it last only until the next change.
template <typename Value, typename Allocator = std::allocator<std::pair<std::string, Value>>> class FNFlatDictionary {
public:
    using key_type = std::string;
    using mapped_type = Value;
    using value_type = std::pair<std::string, Value>;
    using allocator_type = Allocator;
    using Entries = std::vector<value_type, Allocator>;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type&;
    using const_reference = const value_type&;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;
    using reverse_iterator = typename Entries::reverse_iterator;
    using const_reverse_iterator = typename Entries::const_reverse_iterator;

    FNFlatDictionary() = default;
    explicit FNFlatDictionary(const Allocator& allocator) : entries_(allocator) {}
    // As an ordered map is built: of keys given twice, the first stays.
    FNFlatDictionary(std::initializer_list<std::pair<const std::string, Value>> items)
        : FNFlatDictionary(items.begin(), items.end())
    {
    }
    template <typename InputIterator> FNFlatDictionary(InputIterator first, InputIterator last)
    {
        if constexpr (std::is_base_of_v<std::forward_iterator_tag,
                                        typename std::iterator_traits<InputIterator>::iterator_category>)
            entries_.reserve(static_cast<size_type>(std::distance(first, last)));
        for (; first != last; ++first)
            entries_.emplace_back(first->first, first->second);
        // Most literals are written in key order and need no sorting at all.
        if (std::adjacent_find(entries_.begin(), entries_.end(), keyNotLess) == entries_.end())
            return;
        sortKeepingOrderOfEqualKeys(entries_);
        entries_.erase(std::unique(entries_.begin(), entries_.end(),
                                   [](const value_type& a, const value_type& b) { return a.first == b.first; }),
                       entries_.end());
    }

    // Takes entries in any order. When a key appears twice, that key goes to duplicate and the
    // dictionary is left as it was.
    bool assignUnique(Entries&& entries, std::string* duplicate = nullptr)
    {
        if (std::adjacent_find(entries.begin(), entries.end(), keyNotLess) != entries.end() &&
            !sortUnique(entries, duplicate))
            return false;
        entries_ = std::move(entries);
        return true;
    }

    // For readers that know the count: entries appended in any order, then put in order once. When
    // a key appears twice, that key goes to duplicate and the dictionary is left empty.
    template <typename... Args> value_type& appendUnordered(Args&&... args)
    {
        return entries_.emplace_back(std::forward<Args>(args)...);
    }
    bool orderUnique(std::string* duplicate = nullptr)
    {
        if (std::adjacent_find(entries_.begin(), entries_.end(), keyNotLess) == entries_.end() ||
            sortUnique(entries_, duplicate))
            return true;
        entries_.clear();
        return false;
    }

    iterator begin() noexcept { return entries_.begin(); }
    iterator end() noexcept { return entries_.end(); }
    const_iterator begin() const noexcept { return entries_.begin(); }
    const_iterator end() const noexcept { return entries_.end(); }
    const_iterator cbegin() const noexcept { return entries_.cbegin(); }
    const_iterator cend() const noexcept { return entries_.cend(); }
    reverse_iterator rbegin() noexcept { return entries_.rbegin(); }
    reverse_iterator rend() noexcept { return entries_.rend(); }
    const_reverse_iterator rbegin() const noexcept { return entries_.rbegin(); }
    const_reverse_iterator rend() const noexcept { return entries_.rend(); }

    allocator_type get_allocator() const noexcept { return entries_.get_allocator(); }
    bool empty() const noexcept { return entries_.empty(); }
    size_type size() const noexcept { return entries_.size(); }
    void clear() noexcept { entries_.clear(); }
    void reserve(size_type count) { entries_.reserve(count); }
    void swap(FNFlatDictionary& other) noexcept { entries_.swap(other.entries_); }

    iterator lower_bound(std::string_view key) { return begin() + lowerIndex(key); }
    const_iterator lower_bound(std::string_view key) const { return begin() + lowerIndex(key); }
    iterator upper_bound(std::string_view key)
    {
        iterator found = lower_bound(key);
        return found != end() && found->first == key ? found + 1 : found;
    }
    const_iterator upper_bound(std::string_view key) const
    {
        const_iterator found = lower_bound(key);
        return found != end() && found->first == key ? found + 1 : found;
    }
    iterator find(std::string_view key) { return begin() + indexOf(key); }
    const_iterator find(std::string_view key) const { return begin() + indexOf(key); }
    bool contains(std::string_view key) const { return find(key) != end(); }
    size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }

    Value& at(std::string_view key)
    {
        iterator found = find(key);
        if (found == end())
            throw std::out_of_range("FNFlatDictionary::at: no such key");
        return found->second;
    }
    const Value& at(std::string_view key) const
    {
        const_iterator found = find(key);
        if (found == end())
            throw std::out_of_range("FNFlatDictionary::at: no such key");
        return found->second;
    }
    template <typename Key> Value& operator[](Key&& key) { return try_emplace(std::forward<Key>(key)).first->second; }

    template <typename Key, typename... Args>
        requires std::is_convertible_v<const Key&, std::string_view>
    std::pair<iterator, bool> try_emplace(Key&& key, Args&&... args)
    {
        const std::string_view text(key);
        iterator found = lower_bound(text);
        if (found != end() && found->first == text)
            return {found, false};
        return {entries_.emplace(found, std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
                                 std::forward_as_tuple(std::forward<Args>(args)...)),
                true};
    }
    // The hint only spares the search when the key belongs at the end.
    template <typename Key, typename... Args> iterator try_emplace(const_iterator hint, Key&& key, Args&&... args)
    {
        const std::string_view text(key);
        if (hint == cend() && (empty() || entries_.back().first < text)) {
            entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::forward<Key>(key)),
                                  std::forward_as_tuple(std::forward<Args>(args)...));
            return end() - 1;
        }
        return try_emplace(std::forward<Key>(key), std::forward<Args>(args)...).first;
    }
    template <typename Key, typename Mapped> std::pair<iterator, bool> insert_or_assign(Key&& key, Mapped&& value)
    {
        auto [where, inserted] = try_emplace(std::forward<Key>(key), std::forward<Mapped>(value));
        if (!inserted)
            where->second = std::forward<Mapped>(value);
        return {where, inserted};
    }
    template <typename... Args> std::pair<iterator, bool> emplace(Args&&... args)
    {
        value_type entry(std::forward<Args>(args)...);
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }
    template <typename... Args> iterator emplace_hint(const_iterator hint, Args&&... args)
    {
        value_type entry(std::forward<Args>(args)...);
        return try_emplace(hint, std::move(entry.first), std::move(entry.second));
    }
    std::pair<iterator, bool> insert(const value_type& entry) { return try_emplace(entry.first, entry.second); }
    std::pair<iterator, bool> insert(value_type&& entry)
    {
        return try_emplace(std::move(entry.first), std::move(entry.second));
    }
    template <typename Pair, typename = std::enable_if_t<std::is_constructible_v<value_type, Pair&&>>>
    std::pair<iterator, bool> insert(Pair&& entry)
    {
        return emplace(std::forward<Pair>(entry));
    }
    iterator insert(const_iterator hint, const value_type& entry) { return try_emplace(hint, entry.first, entry.second); }
    iterator insert(const_iterator hint, value_type&& entry)
    {
        return try_emplace(hint, std::move(entry.first), std::move(entry.second));
    }
    template <typename InputIterator> void insert(InputIterator first, InputIterator last)
    {
        for (; first != last; ++first)
            emplace(*first);
    }
    void insert(std::initializer_list<std::pair<const std::string, Value>> items) { insert(items.begin(), items.end()); }

    iterator erase(const_iterator where) { return entries_.erase(where); }
    iterator erase(iterator where) { return entries_.erase(where); }
    iterator erase(const_iterator first, const_iterator last) { return entries_.erase(first, last); }
    size_type erase(std::string_view key)
    {
        const_iterator found = find(key);
        if (found == cend())
            return 0;
        entries_.erase(found);
        return 1;
    }

    friend bool operator==(const FNFlatDictionary& a, const FNFlatDictionary& b) { return a.entries_ == b.entries_; }
    friend bool operator!=(const FNFlatDictionary& a, const FNFlatDictionary& b) { return !(a == b); }

private:
    static bool keyLess(const value_type& a, const value_type& b) { return a.first < b.first; }
    static bool keyNotLess(const value_type& a, const value_type& b) { return !(a.first < b.first); }

    // A stable sort by key. The few entries most dictionaries are made of are sorted in place: a
    // general stable sort takes a buffer from the heap first, however few they are.
    static void sortKeepingOrderOfEqualKeys(Entries& entries)
    {
        if (entries.size() > kScannedSize) {
            std::stable_sort(entries.begin(), entries.end(), keyLess);
            return;
        }
        for (size_type index = 1; index < entries.size(); ++index) {
            if (!keyLess(entries[index], entries[index - 1]))
                continue;
            value_type moving = std::move(entries[index]);
            size_type place = index;
            for (; place > 0 && keyLess(moving, entries[place - 1]); --place)
                entries[place] = std::move(entries[place - 1]);
            entries[place] = std::move(moving);
        }
    }

    // Entries out of order are the rare case; sorting them stays out of the callers' code.
    [[gnu::cold]] [[gnu::noinline]] static bool sortUnique(Entries& entries, std::string* duplicate)
    {
        sortKeepingOrderOfEqualKeys(entries);
        auto twice = std::adjacent_find(entries.begin(), entries.end(),
                                        [](const value_type& a, const value_type& b) { return a.first == b.first; });
        if (twice == entries.end())
            return true;
        if (duplicate)
            *duplicate = twice->first;
        return false;
    }

    // Up to this many entries a lookup scans them: a key of another length is passed over unread,
    // where a search would compare the text of several.
    static constexpr size_type kScannedSize = 16;

    // The entry's index, or size() when there is none.
    size_type indexOf(std::string_view key) const
    {
        const size_type size = entries_.size();
        if (size <= kScannedSize) {
            for (size_type index = 0; index < size; ++index) {
                const std::string& candidate = entries_[index].first;
                if (candidate.size() == key.size() &&
                    std::char_traits<char>::compare(candidate.data(), key.data(), key.size()) == 0)
                    return index;
            }
            return size;
        }
        const size_type low = lowerIndex(key);
        return low < size && entries_[low].first == key ? low : size;
    }

    size_type lowerIndex(std::string_view key) const
    {
        size_type low = 0;
        size_type high = entries_.size();
        while (low < high) {
            const size_type middle = low + (high - low) / 2;
            if (std::string_view(entries_[middle].first) < key)
                low = middle + 1;
            else
                high = middle;
        }
        return low;
    }

    Entries entries_;
};

template <typename Value, typename Allocator>
void swap(FNFlatDictionary<Value, Allocator>& a, FNFlatDictionary<Value, Allocator>& b) noexcept
{
    a.swap(b);
}
