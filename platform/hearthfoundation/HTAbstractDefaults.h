#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <mutex>

// A registry of defaults domain objects, each made on the first call of its getter, once, also
// when two threads ask for it at the same time.
class HTAbstractDefaults : public FNObject {
protected:
    template <typename T, typename... Args> std::shared_ptr<T> domain(std::shared_ptr<T>& slot, Args&&... args)
    {
        std::lock_guard lock(domainsMutex_);
        if (!slot)
            slot = std::make_shared<T>(std::forward<Args>(args)...);
        return slot;
    }

private:
    std::mutex domainsMutex_;
};
