#pragma once

#include "foundation/FNObject.h"

#include <compare>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

// One hold the process has taken and not given back yet: what kind of hold it is, the reason it
// was taken for, and who holds it.
struct FNHold {
    std::string kind;
    std::string reason;
    std::string holder;

    bool operator==(const FNHold&) const = default;
    std::strong_ordering operator<=>(const FNHold&) const = default;
    // kind "reason" (holder)
    std::string description() const;
};

// Its description, so that test failures print the hold.
std::ostream& operator<<(std::ostream& stream, const FNHold& hold);

// What a hold source fills in when the registry asks it: every hold its holder has now.
class FNHoldReport {
public:
    explicit FNHoldReport(std::string holder) : holder_(std::move(holder)) {}

    // A hold of the source's own holder.
    void add(const std::string& kind, const std::string& reason);
    // A hold the source keeps on behalf of another holder (a manager of several objects' holds).
    void add(const std::string& kind, const std::string& reason, const std::string& holder);
    // One hold of the kind for each of the reasons (a reason held twice is reported twice).
    template <typename Reasons> void addEach(const std::string& kind, const Reasons& reasons)
    {
        for (const auto& reason : reasons)
            add(kind, reason);
    }
    // One hold of the kind per count of each reason (a map of reason to count).
    template <typename Counts> void addCounted(const std::string& kind, const Counts& counts)
    {
        for (const auto& [reason, count] : counts)
            for (decltype(count + 0) taken = 0; taken < count; ++taken)
                add(kind, reason);
    }

    std::vector<FNHold> takeHolds() { return std::move(holds_); }

private:
    std::string holder_;
    std::vector<FNHold> holds_;
};

// A holder's registration, kept as a member of the holder: while it lives the registry asks its
// report for what is held; destroying or invalidating it takes the holder off the registry. The
// report reads the holder's own state, so what the registry answers cannot drift from it.
class FNHoldSource : public FNObject {
public:
    explicit FNHoldSource(std::uint64_t identifier) : identifier_(identifier) {}
    ~FNHoldSource() override;

    void invalidate();
    // False once invalidated, or once the registry forgot it (a reset between tests).
    bool isValid() const;

private:
    const std::uint64_t identifier_;
};

// The one process-wide registry of holds (reason-keyed holds, assertions, disable reasons, counts
// of running animations): every holder registers a source that reports its current holds, so a
// test asks "what is still held" in one call. Sources are added and removed on any thread; a
// report runs under the registry's lock, so it never runs after its source died. Most holders
// keep their state on the main thread, so ask there; a holder whose state lives elsewhere reads
// it under its own lock or queue in its report. Reports must not ask the registry for holds.
class FNHoldRegistry {
public:
    using Report = std::function<void(FNHoldReport& report)>;

    // Registers a holder (kept in a member declared after the state the report reads, so it goes
    // first). The reset between tests forgets every source, so a holder left over from an earlier
    // test reports nothing.
    [[nodiscard]] static std::shared_ptr<FNHoldSource> addSource(std::string holder, Report report);
    // A hold that is its own token: held while the returned source lives.
    [[nodiscard]] static std::shared_ptr<FNHoldSource> hold(std::string kind, std::string reason, std::string holder);
    // Registers state kept at namespace scope for the life of the process (whose own reset between
    // tests empties it); the registry never forgets it.
    static void addProcessWideSource(std::string holder, Report report);

    // Everything held now, sorted by kind, reason and holder.
    static std::vector<FNHold> holds();
    static std::vector<FNHold> holdsOfKind(const std::string& kind);
    static std::vector<FNHold> holdsOfHolder(const std::string& holder);
    static bool isHeld(const std::string& kind, const std::string& reason);
    // One line per hold, or "nothing held".
    static std::string description();
    static std::string describe(const std::vector<FNHold>& holds);
};
