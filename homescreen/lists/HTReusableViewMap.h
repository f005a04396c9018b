#pragma once

#include "foundation/FNObject.h"
#include "homescreen/lists/HTReusableViewMapDelegate.h"

#include <functional>
#include <map>
#include <memory>
#include <typeindex>
#include <vector>

class PWView;

// A view class as a pool knows it: its exact type and how to make a new one with its plain
// initialiser.
struct HTViewClass {
    std::type_index type;
    std::function<std::shared_ptr<PWView>()> make;

    template <typename T> static HTViewClass of()
    {
        return {std::type_index(typeid(T)), [] { return std::static_pointer_cast<PWView>(std::make_shared<T>()); }};
    }
};

// A pool of spare views, one set per exact view class, each bounded by what the delegate allows.
// Spare views wait, hidden, in the recycled-views container of the delegate's window, so pages can
// scroll and folders open without building views anew. Main thread only.
class HTReusableViewMap : public FNObject {
public:
    HTReusableViewMap() = default;
    explicit HTReusableViewMap(const std::shared_ptr<HTReusableViewMapDelegate>& delegate);
    ~HTReusableViewMap() override;

    // A spare view of exactly that class when one waits, else a new one (newViewOfClass).
    std::shared_ptr<PWView> viewOfClass(const HTViewClass& viewClass);
    template <typename T> std::shared_ptr<T> viewOfClass()
    {
        return std::static_pointer_cast<T>(viewOfClass(HTViewClass::of<T>()));
    }
    virtual std::shared_ptr<PWView> newViewOfClass(const HTViewClass& viewClass);

    // Gives a view back: kept (reset for reuse) while its class is below the delegate's limit,
    // parked in the delegate's window when it is in that window, else taken out of its superview.
    void recycleView(const std::shared_ptr<PWView>& view);
    void purgeViewsForClass(std::type_index viewClass);
    void purgeAllViews();
    // Clears the delegate; from now on no view is kept.
    void invalidate();
    bool isInvalidated() const { return invalidated_; }

    std::shared_ptr<HTReusableViewMapDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<HTReusableViewMapDelegate>& delegate) { delegate_ = delegate; }

    // The spare views of a class waiting now.
    std::size_t recycledViewCountOfClass(std::type_index viewClass) const;

protected:
    using ViewsByClass = std::map<std::type_index, std::vector<std::shared_ptr<PWView>>>;
    // The spare views, for maps that fill them ahead of need.
    ViewsByClass& _recycledViewsByClass() { return recycledViewsByClass_; }

private:
    ViewsByClass recycledViewsByClass_;
    bool invalidated_ = false;
    std::weak_ptr<HTReusableViewMapDelegate> delegate_;
};
