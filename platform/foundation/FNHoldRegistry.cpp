/*
 * Keeps a process-wide table of report callbacks under rising identifiers and turns them into a
 * sorted list of holds on request. Registering stores a Source and hands back a token that carries
 * only the identifier; invalidating or destroying the token erases the entry. The hold queries all
 * go through holds(), which runs the reports under the one mutex, and the filters work on the list
 * it returns. Process-wide sources get no token and stay through the reset.
 */
#include "foundation/FNHoldRegistry.h"

#include "foundation/FNProcessState.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <ostream>

namespace {

struct Source {
    std::string holder;
    FNHoldRegistry::Report report;
    bool processWide = false;
};

struct Sources {
    // Recursive because holds() runs reports with the lock held, and a report that drops a token
    // comes back into invalidate() on the same thread; a plain mutex would deadlock there.
    std::recursive_mutex mutex;
    // Identifiers are never reused, so a source the reset forgot cannot take a later one's place.
    std::uint64_t nextIdentifier = 1;
    std::map<std::uint64_t, Source> byIdentifier;
};

Sources& sources()
{
    // Never destroyed: holders at namespace scope register from static initialisers and may be
    // destroyed after everything else.
    static auto* registered = new Sources;
    return *registered;
}

std::uint64_t addEntry(Source source)
{
    // Numbering and inserting happen under one lock, so two threads cannot register under the same
    // identifier.
    std::lock_guard lock(sources().mutex);
    const std::uint64_t identifier = sources().nextIdentifier++;
    sources().byIdentifier.emplace(identifier, std::move(source));
    return identifier;
}

// Late, so that the holders' own resets have run first.
const FNProcessStateReset kForgetSources(
    [] {
        std::lock_guard lock(sources().mutex);
        // Tokens still held by their owners outlive this; their isValid() turns false and their
        // later invalidate() finds nothing to erase.
        std::erase_if(sources().byIdentifier, [](const auto& entry) { return !entry.second.processWide; });
    },
    FNProcessState::Order::Late);

} // namespace

std::string FNHold::description() const
{
    return kind + " \"" + reason + "\" (" + holder + ")";
}

std::ostream& operator<<(std::ostream& stream, const FNHold& hold)
{
    return stream << hold.description();
}

void FNHoldReport::add(const std::string& kind, const std::string& reason)
{
    add(kind, reason, holder_);
}

void FNHoldReport::add(const std::string& kind, const std::string& reason, const std::string& holder)
{
    holds_.push_back(FNHold{kind, reason, holder});
}

FNHoldSource::~FNHoldSource()
{
    invalidate();
}

// Erasing an absent identifier does nothing, so the destructor may follow an explicit call. Called
// from another thread, this waits for a running holds() to finish, so the report does not run
// after it returns.
void FNHoldSource::invalidate()
{
    std::lock_guard lock(sources().mutex);
    sources().byIdentifier.erase(identifier_);
}

bool FNHoldSource::isValid() const
{
    std::lock_guard lock(sources().mutex);
    return sources().byIdentifier.contains(identifier_);
}

std::shared_ptr<FNHoldSource> FNHoldRegistry::addSource(std::string holder, Report report)
{
    return std::make_shared<FNHoldSource>(addEntry(Source{std::move(holder), std::move(report)}));
}

std::shared_ptr<FNHoldSource> FNHoldRegistry::hold(std::string kind, std::string reason, std::string holder)
{
    // The report owns its texts and reads no outside state, so the hold lasts exactly as long as
    // its entry in the table.
    return addSource(std::move(holder), [kind = std::move(kind), reason = std::move(reason)](FNHoldReport& report) {
        report.add(kind, reason);
    });
}

void FNHoldRegistry::addProcessWideSource(std::string holder, Report report)
{
    addEntry(Source{std::move(holder), std::move(report), true});
}

std::vector<FNHold> FNHoldRegistry::holds()
{
    std::vector<FNHold> all;
    {
        std::lock_guard lock(sources().mutex);
        // A report may let go of the last reference to another holder (or to its own), whose
        // source then leaves the map on this thread: walk a list of identifiers and run a copy.
        std::vector<std::uint64_t> identifiers;
        identifiers.reserve(sources().byIdentifier.size());
        for (const auto& entry : sources().byIdentifier)
            identifiers.push_back(entry.first);
        for (const std::uint64_t identifier : identifiers) {
            // Looked up afresh because an earlier report may have erased this entry. A source
            // added during the walk is not in the list and is first asked by the next call.
            const auto found = sources().byIdentifier.find(identifier);
            if (found == sources().byIdentifier.end())
                continue;
            const Source source = found->second;
            FNHoldReport report(source.holder);
            source.report(report);
            std::vector<FNHold> held = report.takeHolds();
            all.insert(all.end(), std::make_move_iterator(held.begin()), std::make_move_iterator(held.end()));
        }
    }
    // Sorting makes the answer independent of the order in which holders registered. It touches
    // only the local list, so the lock is already released.
    std::sort(all.begin(), all.end());
    return all;
}

std::vector<FNHold> FNHoldRegistry::holdsOfKind(const std::string& kind)
{
    std::vector<FNHold> held = holds();
    // Removing entries keeps the sorted order of the rest.
    std::erase_if(held, [&](const FNHold& hold) { return hold.kind != kind; });
    return held;
}

std::vector<FNHold> FNHoldRegistry::holdsOfHolder(const std::string& holder)
{
    std::vector<FNHold> held = holds();
    std::erase_if(held, [&](const FNHold& hold) { return hold.holder != holder; });
    return held;
}

bool FNHoldRegistry::isHeld(const std::string& kind, const std::string& reason)
{
    const std::vector<FNHold> held = holdsOfKind(kind);
    return std::any_of(held.begin(), held.end(), [&](const FNHold& hold) { return hold.reason == reason; });
}

std::string FNHoldRegistry::description()
{
    return describe(holds());
}

std::string FNHoldRegistry::describe(const std::vector<FNHold>& holds)
{
    if (holds.empty())
        return "nothing held";
    std::string text;
    for (const FNHold& hold : holds) {
        // The separator goes before each line but the first, so the text has no trailing newline.
        if (!text.empty())
            text += "\n";
        text += hold.description();
    }
    return text;
}
