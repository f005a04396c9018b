#pragma once

#include <cstdint>
#include <functional>
#include <memory>

class FNQueue;

// Names of send rights the process holds to other processes' ports, as messages hand them over,
// and the one thing the shell watches on them: that the port's receiver went away (its process
// died). A simulated peer makes a port, hands its name over, and destroys it to die.
using KNPortName = std::uint32_t;
inline constexpr KNPortName KNPortNull = 0;
inline constexpr KNPortName KNPortDead = 0xffffffffu;

// A new live port's name.
KNPortName KNPortAllocate();
// The receiver goes away: the name becomes dead and every notice asked for it runs once.
void KNPortDestroy(KNPortName name);
bool KNPortIsAlive(KNPortName name);
// The holder lets go of its right; notices not run yet are dropped.
void KNPortDeallocate(KNPortName name);

// A request to hear once, on the queue, that the name's receiver went away; cancelled when the
// handle dies. Nothing for the null or dead name or a name never made; a name already dead runs
// the block at once (on the queue).
class KNDeadNameNotice {
public:
    virtual ~KNDeadNameNotice() = default;
};
std::unique_ptr<KNDeadNameNotice> KNPortRequestDeadNameNotice(KNPortName name, std::shared_ptr<FNQueue> queue,
                                                              std::function<void()> block);
