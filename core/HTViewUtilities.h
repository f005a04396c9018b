#pragma once

#include "toolkit/PWView.h"
#include "toolkit/PWViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class GXImage;
class LYAnimation;
class LYLayer;
class PWWindow;

// Operations the shell adds to the toolkit's views, view controllers and arrays. Main thread.

// Whether the automatic keyboard is up for a text field being edited in the view's window.
bool PWView_hasActiveKeyboardOnScreen(const std::shared_ptr<PWView>& view);
// Logs the view's layer tree, one line per layer.
void PWView_hts_printLayerHierarchy(const std::shared_ptr<PWView>& view);
void PWView__printLayerLevel(const std::shared_ptr<PWView>& view, int level);
// What the window shows in the view's frame; nullptr when the view is in no window or the frame
// holds no pixels.
std::shared_ptr<GXImage> PWView_ht_snapshotImage(const std::shared_ptr<PWView>& view);
void PWView_ht_removeAllSubviews(const std::shared_ptr<PWView>& view);
// Removes the animations of the keys; the update hears the keys removed, once, when there were any.
void PWView_ht_removeAnimationsForKeysUpdate(const std::shared_ptr<PWView>& view, const std::vector<std::string>& keys,
                                             const std::function<void(const std::vector<std::string>&)>& update);
void PWView_ht_removeAnimationsIncludingSubviewsPredicate(
    const std::shared_ptr<PWView>& view, bool includingSubviews,
    const std::function<bool(const std::shared_ptr<LYAnimation>&)>& predicate);
FNPoint PWView_anchorPoint(const std::shared_ptr<PWView>& view);
void PWView_setAnchorPoint(const std::shared_ptr<PWView>& view, FNPoint point);

// Breadth first: the first of the views, in order, that passes, else the first of all their
// subviews, level by level; nullptr after a level with no views.
using HTViewTest = std::function<bool(const std::shared_ptr<PWView>&)>;
std::shared_ptr<PWView> PWView_ht_firstDescendantOfViewsPassingTest(const std::vector<std::shared_ptr<PWView>>& views,
                                                                    const HTViewTest& test);
// The search from the view alone, so the view itself is tested first.
std::shared_ptr<PWView> PWView_ht_firstDescendantPassingTest(const std::shared_ptr<PWView>& view, const HTViewTest& test);
template <typename ViewClass> std::shared_ptr<ViewClass> PWView_ht_firstDescendantOfClass(const std::shared_ptr<PWView>& view)
{
    return std::dynamic_pointer_cast<ViewClass>(PWView_ht_firstDescendantPassingTest(
        view, [](const std::shared_ptr<PWView>& candidate) { return bool(std::dynamic_pointer_cast<ViewClass>(candidate)); }));
}
// By the class's own name: classes are known by name only as they are, not by their bases.
std::shared_ptr<PWView> PWView_ht_firstDescendantOfClassNamed(const std::shared_ptr<PWView>& view,
                                                              const std::string& className);

// For children whose appearance the parent forwards by hand: begins (ends) the child's
// appearance transition only when its state calls for one; answers whether it did.
bool PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(
    const std::shared_ptr<PWViewController>& child, bool appearing, bool animated);
bool PWViewController_ht_childViewControllerEndAppearanceTransitionIfNecessary(const std::shared_ptr<PWViewController>& child);

// "PWViewControllerDisappeared" ... "PWViewControllerDisappearing" for 0 to 3, "[Invalid]" else.
std::string HTStringForAppearState(int state);

// A mutable array used as a queue; nullptr objects are not added.
template <typename T> void FNMutableArray__ht_safeAddObject(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object)
{
    if (object)
        array.push_back(std::move(object));
}
template <typename T> void FNMutableArray__ht_enqueue(std::vector<std::shared_ptr<T>>& array, std::shared_ptr<T> object)
{
    array.push_back(std::move(object));
}
template <typename T> std::shared_ptr<T> FNMutableArray__ht_dequeue(std::vector<std::shared_ptr<T>>& array)
{
    if (array.empty())
        return nullptr;
    auto first = std::move(array.front());
    array.erase(array.begin());
    return first;
}
template <typename T> std::shared_ptr<T> FNMutableArray__ht_peek(const std::vector<std::shared_ptr<T>>& array)
{
    return array.empty() ? nullptr : array.front();
}
