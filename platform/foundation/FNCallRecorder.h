#pragma once

#include "foundation/FNValue.h"

#include <cstddef>
#include <deque>
#include <iosfwd>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// One call a simulated service received: its name and arguments, as a test reads it.
struct FNRecordedCall {
    std::string name;
    std::vector<FNValue> arguments;

    bool operator==(const FNRecordedCall&) const = default;
    // "Name(argument, argument)".
    std::string description() const;
};
void PrintTo(const FNRecordedCall& call, std::ostream* stream);

// The one way a simulated service records what the shell asked of it, so every stand-in offers
// tests the same record: the calls in order, those of one name, and a fresh start. Thread-safe.
// A service keeps one as a member and answers its tests' questions about calls from it. Only the
// latest calls are kept, so a long session's record stays the same size.
class FNCallRecorder {
public:
    static constexpr std::size_t kKeptCalls = 4096;

    void record(std::string name, std::vector<FNValue> arguments = {});
    std::vector<FNRecordedCall> calls() const;
    std::vector<FNRecordedCall> callsNamed(std::string_view name) const;
    void clear();

private:
    mutable std::mutex mutex_;
    std::deque<FNRecordedCall> calls_;
};
