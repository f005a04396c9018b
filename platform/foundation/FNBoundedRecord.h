#pragma once

#include <cstddef>
#include <vector>

// Appends to a record a simulated service keeps for tests, keeping at least the latest `kept`
// entries: the oldest half goes once the record doubles, so a long session's record stays bounded
// and an entry is moved once per many appends.
template <typename T>
void FNAppendBounded(std::vector<T>& record, T entry, std::size_t kept = 1024)
{
    record.push_back(std::move(entry));
    if (record.size() >= 2 * kept)
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kept));
}
