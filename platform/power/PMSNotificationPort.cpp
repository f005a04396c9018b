/*
 * Passes messages from any thread to a callback on the run loop that holds the source. deliver()
 * queues and signals, and performDeliveries() drains the queue there.
 */
#include "power/PMSNotificationPort.h"

#include "foundation/FNRunLoopSource.h"

PMSNotificationPort::PMSNotificationPort(PMSConnection connection, PMSPowerCallback callback)
    : connection_(connection), callback_(std::move(callback))
{
    // The source must not keep the port alive: the port owns it.
    source_ = std::make_shared<FNRunLoopSource>(0, [this] { performDeliveries(); });
}

PMSNotificationPort::~PMSNotificationPort()
{
    // The source's block holds a bare pointer to the port, so it must be stopped before the port
    // goes.
    source_->invalidate();
}

void PMSNotificationPort::deliver(std::uint32_t messageType, std::intptr_t notificationID)
{
    {
        std::lock_guard lock(mutex_);
        pending_.emplace_back(messageType, notificationID);
    }
    source_->signal();
}

void PMSNotificationPort::invalidate()
{
    source_->invalidate();
    std::lock_guard lock(mutex_);
    pending_.clear();
}

void PMSNotificationPort::performDeliveries()
{
    // Empties the whole queue, so several signals may be met by one run. The lock is dropped
    // before each callback, which may itself call deliver() or invalidate().
    for (;;) {
        std::pair<std::uint32_t, std::intptr_t> message;
        {
            std::lock_guard lock(mutex_);
            if (pending_.empty())
                return;
            message = pending_.front();
            pending_.pop_front();
        }
        if (callback_)
            callback_(message.first, message.second);
    }
}
