#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

class FNQueue;

// The system-wide notify centre, simulated within the process: names that anyone may post, each
// with a 64-bit state, watched through integer tokens. Services simulated in-process and tests
// post and set states by name; every post is recorded. Thread-safe.
class FCNotifyCenter : public FNObject {
public:
    using Handler = std::function<void(int token)>;

    // One post, with the name's state at that moment.
    struct Post {
        std::string name;
        std::uint64_t state = 0;
        bool operator==(const Post&) const = default;
    };

    FCNotifyCenter();
    ~FCNotifyCenter() override;

    static std::shared_ptr<FCNotifyCenter> sharedInstance();

    // A token whose handler is queued on the queue after every post of the name; nothing for an
    // invalid name (empty, or with a NUL byte).
    std::optional<int> registerDispatch(const std::string& name, std::shared_ptr<FNQueue> queue, Handler handler);
    // A token for polling with check() and reading the state.
    std::optional<int> registerCheck(const std::string& name);
    // Whether the name was posted since the token's last check; true on the first check, false
    // for an unknown token.
    bool check(int token);
    // False for an invalid name.
    bool post(const std::string& name);
    // The state belongs to the token's name. False, or nothing, for an unknown token.
    bool setState(int token, std::uint64_t state);
    std::optional<std::uint64_t> getState(int token) const;
    bool cancel(int token);
    bool isValidToken(int token) const;

    // For simulated services and tests.
    void setStateForName(const std::string& name, std::uint64_t state);
    std::uint64_t stateForName(const std::string& name) const;
    // The latest posts in order (at least the last 1,024: a long session's record stays bounded).
    std::vector<Post> postedNamesForTesting() const;
    void clearRecordForTesting();

private:
    struct Name {
        std::uint64_t state = 0;
        std::uint64_t posts = 0;
    };
    struct Registration {
        std::string name;
        std::optional<std::uint64_t> postsAtLastCheck;
        std::shared_ptr<FNQueue> queue;
        Handler handler;
    };

    static bool isValidName(const std::string& name);
    std::optional<int> addRegistration(const std::string& name, std::shared_ptr<FNQueue> queue, Handler handler);

    mutable std::mutex mutex_;
    std::map<std::string, Name, std::less<>> names_;
    std::map<int, Registration> registrations_;
    int nextToken_ = 1;
    std::vector<Post> record_;
};
