#pragma once

#include <mutex>
#include <utility>

// The state of one simulated service behind its own lock: plain fields are read and written one
// at a time, anything more under the lock through a block.
template <typename State> class KLSLockedState {
public:
    template <typename T> T read(T State::*field) const
    {
        std::lock_guard lock(mutex_);
        return state_.*field;
    }
    template <typename T, typename U> void write(T State::*field, U&& value)
    {
        std::lock_guard lock(mutex_);
        state_.*field = std::forward<U>(value);
    }
    template <typename Block> decltype(auto) with(Block&& block)
    {
        std::lock_guard lock(mutex_);
        return std::forward<Block>(block)(state_);
    }
    template <typename Block> decltype(auto) with(Block&& block) const
    {
        std::lock_guard lock(mutex_);
        return std::forward<Block>(block)(state_);
    }
    void reset() { with([](State& state) { state = State(); }); }

private:
    mutable std::mutex mutex_;
    State state_;
};
