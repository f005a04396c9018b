#pragma once

#include "foundation/FNInPlaceVector.h"
#include "foundation/FNObject.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

// A set of weak references, for observer lists: members that died are skipped and dropped, and
// iteration runs over a strong snapshot so a member may add or remove others (or itself) meanwhile.
template <typename T> class FNWeakCollection : public FNObject {
public:
    // Adds the object once; adding a member again or adding nullptr does nothing.
    void add(const std::shared_ptr<T>& object)
    {
        if (!object)
            return;
        std::lock_guard lock(mutex_);
        dropDeadMembers();
        if (indexOf(object.get()) == members_.size())
            members_.push_back(object);
    }

    void remove(const T* object)
    {
        std::lock_guard lock(mutex_);
        dropDeadMembers();
        const std::size_t index = indexOf(object);
        if (index < members_.size())
            members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void remove(const std::shared_ptr<T>& object) { remove(object.get()); }

    void removeAllObjects()
    {
        std::lock_guard lock(mutex_);
        members_.clear();
    }

    bool contains(const T* object) const
    {
        std::lock_guard lock(mutex_);
        return object && indexOf(object) < members_.size();
    }
    bool contains(const std::shared_ptr<T>& object) const { return contains(object.get()); }

    // The living members, in the order they were added.
    std::vector<std::shared_ptr<T>> allObjects() const
    {
        std::vector<std::shared_ptr<T>> objects;
        snapshotInto(objects);
        return objects;
    }

    std::size_t count() const
    {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count_if(members_.begin(), members_.end(), isLiving));
    }
    bool isEmpty() const
    {
        std::lock_guard lock(mutex_);
        return std::none_of(members_.begin(), members_.end(), isLiving);
    }

    // Calls the body with each living member of a snapshot taken now. The snapshot stays on the
    // stack while the members are few, as they nearly always are: observers are told often.
    template <typename Body> void forEach(Body&& body) const
    {
        FNInPlaceVector<std::shared_ptr<T>, kSnapshotOnStack> objects;
        snapshotInto(objects);
        for (const std::shared_ptr<T>& object : objects)
            body(object);
    }

private:
    static constexpr std::size_t kSnapshotOnStack = 8;

    static bool isLiving(const std::weak_ptr<T>& member) { return !member.expired(); }

    template <typename Objects> void snapshotInto(Objects& objects) const
    {
        std::lock_guard lock(mutex_);
        objects.reserve(members_.size());
        for (const std::weak_ptr<T>& member : members_)
            if (std::shared_ptr<T> object = member.lock())
                objects.push_back(std::move(object));
    }

    std::size_t indexOf(const T* object) const
    {
        for (std::size_t index = 0; index < members_.size(); ++index) {
            std::shared_ptr<T> member = members_[index].lock();
            if (member && member.get() == object)
                return index;
        }
        return members_.size();
    }

    void dropDeadMembers()
    {
        std::erase_if(members_, [](const std::weak_ptr<T>& member) { return member.expired(); });
    }

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<T>> members_;
};
