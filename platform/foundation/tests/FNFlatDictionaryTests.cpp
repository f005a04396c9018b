/*
 * Checks the flat dictionary against std::map: both get the same input, and their entries are
 * compared as lists of pairs, in order. Lists of many lengths test construction, a long random run
 * tests edits and lookups, and the last test covers bulk assignment, which the map has no
 * counterpart for. The random engines have fixed seeds, so they give the same numbers on each run.
 */
#include "foundation/FNFlatDictionary.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using Dictionary = FNFlatDictionary<int>;
using Reference = std::map<std::string, int, std::less<>>;

// The two overloads copy their container, in its own iteration order, into the same vector type,
// so a single comparison covers keys, values and order.
std::vector<std::pair<std::string, int>> entriesOf(const Dictionary& dictionary)
{
    return {dictionary.begin(), dictionary.end()};
}

std::vector<std::pair<std::string, int>> entriesOf(const Reference& map)
{
    return {map.begin(), map.end()};
}

} // namespace

// Built from a list, it holds what an ordered map holds: keys sorted, the first of a repeated key.
TEST(FNFlatDictionary, BuiltFromAListAsAnOrderedMapIs)
{
    // The first value of a repeated key stays: b keeps 2 and m keeps 1. Sorted, that gives "" 5, b
    // 2, m 1, ma 6, z 3.
    const std::initializer_list<std::pair<const std::string, int>> items = {
        {"m", 1}, {"b", 2}, {"z", 3}, {"b", 4}, {"", 5}, {"ma", 6}, {"m", 7}};
    EXPECT_EQ(entriesOf(Dictionary(items)), entriesOf(Reference(items)));
    EXPECT_TRUE(Dictionary{}.empty());
}

// Lists of every length around the point where its sorting changes, drawn at random, sorted and reversed,
// with and without repeated keys, are held as an ordered map holds them.
TEST(FNFlatDictionary, BuiltFromListsOfAnyLengthAndOrderAsAnOrderedMapIs)
{
    std::mt19937 random(7);
    for (std::size_t length = 0; length <= 40; ++length)
        for (const int keyRange : {4, 1000}) {
            // Keys are drawn from 0 up to and including the range, so a range of 4 has five keys
            // and a list of six or more must repeat one. The value is the position drawn, which
            // tells which of the repeats was kept.
            std::vector<std::pair<std::string, int>> items;
            for (std::size_t index = 0; index < length; ++index)
                items.emplace_back(std::to_string(std::uniform_int_distribution<>(0, keyRange)(random)), int(index));
            std::vector<std::vector<std::pair<std::string, int>>> orders = {items, items, items};
            std::sort(orders[1].begin(), orders[1].end());
            // This reverses the list as drawn, not the sorted one, so the repeat drawn last now
            // comes first and must win.
            std::reverse(orders[2].begin(), orders[2].end());
            for (const auto& order : orders) {
                Reference reference;
                for (const auto& [key, value] : order)
                    reference.emplace(key, value);
                EXPECT_EQ(entriesOf(Dictionary(order.begin(), order.end())), entriesOf(reference))
                    << "length " << length << ", keys up to " << keyRange;
            }
        }
}

// Any run of changes leaves it holding what an ordered map given the same changes holds, and both
// answer every lookup alike.
TEST(FNFlatDictionary, ChangesAsAnOrderedMapDoes)
{
    std::mt19937 random(15);
    Dictionary dictionary;
    Reference map;
    for (int step = 0; step < 4000; ++step) {
        // With just 64 possible keys, the 4000 steps keep meeting both present and absent ones.
        const std::string key = "key" + std::to_string(random() % 64);
        const int value = static_cast<int>(random() % 1000);
        switch (random() % 7) {
        case 0:
            EXPECT_EQ(dictionary.insert({key, value}).second, map.insert({key, value}).second);
            break;
        case 1:
            EXPECT_EQ(dictionary.try_emplace(key, value).second, map.try_emplace(key, value).second);
            break;
        case 2:
            dictionary[key] = value;
            map[key] = value;
            break;
        case 3:
            EXPECT_EQ(dictionary.insert_or_assign(key, value).second, map.insert_or_assign(key, value).second);
            break;
        case 4:
            EXPECT_EQ(dictionary.erase(key), map.erase(key));
            break;
        case 5:
            if (auto found = dictionary.find(key); found != dictionary.end()) {
                // Erasing gives the entry after the erased one. The end is asked for again after
                // the change, and next is read only when it is not the end.
                auto next = dictionary.erase(found);
                auto expected = map.erase(map.find(key));
                EXPECT_EQ(next == dictionary.end(), expected == map.end());
                if (next != dictionary.end()) {
                    EXPECT_EQ(next->first, expected->first);
                }
            }
            break;
        default:
            // The end is the wrong hint for most keys, so the entry must still land in sorted
            // place. A key already present keeps its old value, as in the map; the comparison
            // after the switch checks that.
            EXPECT_EQ(dictionary.emplace_hint(dictionary.end(), key, value)->first, key);
            map.emplace_hint(map.end(), key, value);
            break;
        }
        EXPECT_EQ(dictionary.contains(key), map.contains(key));
        EXPECT_EQ(dictionary.count(key), map.count(key));
        EXPECT_EQ(dictionary.lower_bound(key) == dictionary.end(), map.lower_bound(key) == map.end());
        if (auto found = map.upper_bound(key); found != map.end()) {
            EXPECT_EQ(dictionary.upper_bound(key)->first, found->first);
        }
        ASSERT_EQ(entriesOf(dictionary), entriesOf(map)) << "after step " << step;
    }
    EXPECT_THROW(dictionary.at("absent"), std::out_of_range);
}

// Entries taken in any order come out sorted; a key given twice is named and nothing is taken.
TEST(FNFlatDictionary, TakesEntriesInAnyOrderButNoKeyTwice)
{
    Dictionary dictionary{{"kept", 1}};
    std::string duplicate;
    // The key a comes twice, with 2 and 4. It is reported through the pointer, and the old entry
    // stays.
    EXPECT_FALSE(dictionary.assignUnique({{"c", 1}, {"a", 2}, {"b", 3}, {"a", 4}}, &duplicate));
    EXPECT_EQ(duplicate, "a");
    EXPECT_EQ(entriesOf(dictionary), (std::vector<std::pair<std::string, int>>{{"kept", 1}}));

    // Success replaces the whole content, so "kept" is gone.
    EXPECT_TRUE(dictionary.assignUnique({{"c", 1}, {"a", 2}, {"b", 3}}));
    EXPECT_EQ(entriesOf(dictionary), (std::vector<std::pair<std::string, int>>{{"a", 2}, {"b", 3}, {"c", 1}}));
    EXPECT_EQ(dictionary, (Dictionary{{"b", 3}, {"c", 1}, {"a", 2}}));
    EXPECT_NE(dictionary, (Dictionary{{"b", 3}, {"c", 1}, {"a", 5}}));
}
