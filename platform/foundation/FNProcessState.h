#pragma once

#include "foundation/FNObject.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>
#include <utility>

// The one registry of process-wide state: every singleton, cache or fact read once from the device
// says how to go back to what a fresh process has, so a test program can run all its tests in one
// process, in any order. The test entry resets it all after every test, on the main thread.
//
// A singleton joins by keeping its object in an FNProcessWide, made on first use and let go by the
// reset (retired, then released once every reset has run):
//
//     std::shared_ptr<HTThing> HTThing::sharedInstance()
//     {
//         static FNProcessWide<HTThing> shared;
//         return shared.get();
//     }
//
// A fact read once (from the device, the defaults) is an FNProcessFact, read again after a reset:
//
//     static FNProcessFact<bool> enabled([] { return settings()->enableThing(); });
//     return enabled.get();
//
// Any other state registers its reset in one line, at namespace scope beside it (or as a static
// local in the function that owns it); a shared object it lets go of is retired:
//
//     const FNProcessStateReset kResetAnswers([] { answers().clear(); });
//     const FNProcessStateReset kResetManager([] { FNProcessState::retire(std::exchange(manager(), nullptr)); });
//
// State that other state's teardown still uses (the run loop, the queues, the notification centres)
// passes FNProcessState::Order::Late to go after the rest.
class FNProcessState : public FNObject {
public:
    enum class Order { Early, Late };
    static void addReset(std::function<void()> reset, Order order = Order::Early);
    // Runs every reset: the early ones newest first, then the late ones newest first.
    static void resetForTesting();
    // Keeps an object a reset let go of until releaseRetired, so no teardown runs inside a reset.
    static void retire(std::shared_ptr<void> object);
    // Lets the retired objects go (resetting again whatever their teardown made). One that something
    // else still holds, a cycle of its own, is kept reachable to the end of the process, as a process
    // that never lets its singletons go would; the rest is freed, so a program's tests don't pile up
    // each test's whole shell.
    static void releaseRetired();
};

// Registers a reset when constructed; see FNProcessState.
struct FNProcessStateReset {
    explicit FNProcessStateReset(std::function<void()> reset, FNProcessState::Order order = FNProcessState::Order::Early)
    {
        FNProcessState::addReset(std::move(reset), order);
    }
};

// A process-wide object, made on first use (by make, else std::make_shared<T>()) and dropped by the
// reset; see FNProcessState. Once made it is read without the lock (singletons are asked for hundreds
// of times a tap); whatever replaces or drops it first unpublishes it and waits out the readers
// still copying it.
template <typename T>
class FNProcessWide {
public:
    using Maker = std::function<std::shared_ptr<T>()>;
    explicit FNProcessWide(Maker make = nullptr, FNProcessState::Order order = FNProcessState::Order::Early)
        : state_(new State(std::move(make)))
    {
        if constexpr (std::is_default_constructible_v<T>) {
            if (!state_->make)
                state_->make = [] { return std::make_shared<T>(); };
        }
        State* state = state_;
        FNProcessState::addReset(
            [state] {
                std::shared_ptr<T> dropped;
                {
                    std::lock_guard lock(state->mutex);
                    state->unpublish();
                    dropped.swap(state->object);
                }
                FNProcessState::retire(std::move(dropped));
            },
            order);
    }

    std::shared_ptr<T> get()
    {
        if (auto object = state_->read())
            return object;
        std::lock_guard lock(state_->mutex);
        if (!state_->object) {
            state_->object = state_->make();
            state_->publish();
        }
        return state_->object;
    }
    std::shared_ptr<T> getIfMade() const
    {
        if (auto object = state_->read())
            return object;
        std::lock_guard lock(state_->mutex);
        return state_->object;
    }
    void set(std::shared_ptr<T> object)
    {
        std::lock_guard lock(state_->mutex);
        state_->unpublish();
        state_->object.swap(object);
        state_->publish();
    }

private:
    struct State {
        explicit State(Maker maker) : make(std::move(maker)) {}
        Maker make;
        std::recursive_mutex mutex;
        std::shared_ptr<T> object;
        // Set while object may be copied without the mutex; readers counts those copying it.
        std::atomic<bool> published{false};
        std::atomic<int> readers{0};

        std::shared_ptr<T> read()
        {
            // Announce the read before looking, so an unpublish either is seen here or waits for it.
            readers.fetch_add(1);
            std::shared_ptr<T> copy;
            if (published.load())
                copy = object;
            readers.fetch_sub(1, std::memory_order_release);
            return copy;
        }
        // Under the mutex.
        void publish()
        {
            if (object)
                published.store(true);
        }
        void unpublish()
        {
            published.store(false);
            while (readers.load() != 0)
                std::this_thread::yield();
        }
    };
    // Never freed: the object lives until the process ends, as a singleton's should.
    State* state_;
};

// A value worked out on first use (by read) and forgotten by the reset; see FNProcessState.
template <typename T>
class FNProcessFact {
public:
    explicit FNProcessFact(std::function<T()> read) : state_(new State(std::move(read)))
    {
        State* state = state_;
        FNProcessState::addReset([state] {
            std::lock_guard lock(state->mutex);
            state->value.reset();
        });
    }

    T get()
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->value)
            state_->value = state_->read();
        return *state_->value;
    }

private:
    struct State {
        explicit State(std::function<T()> reader) : read(std::move(reader)) {}
        std::function<T()> read;
        std::recursive_mutex mutex;
        std::optional<T> value;
    };
    State* state_; // never freed, like the static that holds it
};
