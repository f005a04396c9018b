/*
 * Keeps a table of simulated port names and the blocks waiting for each one to die. A port is
 * allocated live, marked dead by KNPortDestroy, and removed from the table by KNPortDeallocate. A
 * notice lives in its port's entry, and the handle given to the caller holds only the name and
 * identifier needed to remove it. One mutex guards the table, and blocks are handed to their
 * queues after it is released.
 */
#include "kernel/KNPortNames.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"

#include <map>
#include <mutex>
#include <vector>

namespace {

struct Notice {
    std::uint64_t identifier;
    std::shared_ptr<FNQueue> queue;
    std::function<void()> block;
};

struct Port {
    bool alive = true;
    std::vector<Notice> notices;
};

struct Table {
    std::mutex mutex;
    KNPortName next = 0x1003;
    std::uint64_t nextNotice = 1;
    std::map<KNPortName, Port> ports;
};

Table& table()
{
    static Table shared;
    return shared;
}
const FNProcessStateReset kResetPorts([] {
    std::lock_guard lock(table().mutex);
    table().ports.clear();
});

void run(std::vector<Notice> notices)
{
    for (auto& notice : notices)
        notice.queue->async(std::move(notice.block));
}

class PortNotice : public KNDeadNameNotice {
public:
    PortNotice(KNPortName name, std::uint64_t identifier) : name_(name), identifier_(identifier) {}
    // Finding nothing is normal: the port may have been deallocated, or the notice already taken
    // by KNPortDestroy. A block already passed to its queue is not recalled.
    ~PortNotice() override
    {
        std::lock_guard lock(table().mutex);
        const auto found = table().ports.find(name_);
        if (found == table().ports.end())
            return;
        auto& notices = found->second.notices;
        std::erase_if(notices, [this](const Notice& notice) { return notice.identifier == identifier_; });
    }

private:
    KNPortName name_;
    std::uint64_t identifier_;
};

} // namespace

KNPortName KNPortAllocate()
{
    std::lock_guard lock(table().mutex);
    const KNPortName name = table().next;
    // Names run 0x1003, 0x1007, 0x100B and so on. The reset clears the ports but not this counter,
    // so a handle left from before it does not match a newly made port.
    table().next += 4;
    table().ports[name] = Port{};
    return name;
}

void KNPortDestroy(KNPortName name)
{
    std::vector<Notice> due;
    {
        std::lock_guard lock(table().mutex);
        const auto found = table().ports.find(name);
        if (found == table().ports.end() || !found->second.alive)
            return;
        // The entry stays as a dead port so that a later request can tell a dead name from an
        // unknown one. Taking the notices out empties the list, and a second destroy returns
        // above, so no block is queued twice.
        found->second.alive = false;
        due = std::exchange(found->second.notices, {});
    }
    run(std::move(due));
}

bool KNPortIsAlive(KNPortName name)
{
    std::lock_guard lock(table().mutex);
    const auto found = table().ports.find(name);
    return found != table().ports.end() && found->second.alive;
}

void KNPortDeallocate(KNPortName name)
{
    std::lock_guard lock(table().mutex);
    table().ports.erase(name);
}

std::unique_ptr<KNDeadNameNotice> KNPortRequestDeadNameNotice(KNPortName name, std::shared_ptr<FNQueue> queue,
                                                              std::function<void()> block)
{
    if (name == KNPortNull || name == KNPortDead || !queue || !block)
        return nullptr;
    std::unique_lock lock(table().mutex);
    const auto found = table().ports.find(name);
    if (found == table().ports.end())
        return nullptr;
    const std::uint64_t identifier = table().nextNotice++;
    if (!found->second.alive) {
        lock.unlock();
        queue->async(std::move(block));
        // This identifier was not put in any list, so destroying the handle removes nothing and
        // the block stays queued.
        return std::make_unique<PortNotice>(name, identifier);
    }
    found->second.notices.push_back({identifier, std::move(queue), std::move(block)});
    return std::make_unique<PortNotice>(name, identifier);
}
