#pragma once

#include <cstddef>
#include <vector>

// What a simulated service records of the shell's calls is there for tests to read; the shell never
// reads it back. Such records are kept only while a request lives (a test program holds one for its
// whole run), so the shell and its benchmarks keep none however long they run.
class FNRecordRequest {
public:
    FNRecordRequest();
    ~FNRecordRequest();
    FNRecordRequest(const FNRecordRequest&) = delete;
    FNRecordRequest& operator=(const FNRecordRequest&) = delete;

    // Whether any request lives now: a record takes an entry only then.
    static bool isAnyLive();
};

// Appends to a record a simulated service keeps for tests, keeping at least the latest `kept`
// entries: the oldest half goes once the record doubles, so a long session's record stays bounded
// and an entry is moved once per many appends. Nothing is appended while no request lives.
template <typename T>
void FNAppendBounded(std::vector<T>& record, T entry, std::size_t kept = 1024)
{
    if (!FNRecordRequest::isAnyLive())
        return;
    record.push_back(std::move(entry));
    if (record.size() >= 2 * kept)
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(kept));
}
