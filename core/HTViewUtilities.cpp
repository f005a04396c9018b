#include "core/HTViewUtilities.h"

#include "compositing/GXImage.h"
#include "compositing/LYLayer.h"
#include "foundation/FNLog.h"
#include "toolkit/PWKeyboard.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWTextField.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"

#include <algorithm>

bool PWView_hasActiveKeyboardOnScreen(const std::shared_ptr<PWView>& view)
{
    if (!view)
        return false;
    std::shared_ptr<PWView> window = std::dynamic_pointer_cast<PWWindow>(view);
    if (!window) {
        if (!view->superview() || !view->window())
            return false;
        window = view->window();
    }
    auto responder = PWView_ht_firstDescendantPassingTest(window, [](const std::shared_ptr<PWView>& candidate) {
        auto field = std::dynamic_pointer_cast<PWTextField>(candidate);
        return field && field->isFirstResponder();
    });
    return responder && PWKeyboardIsAutomaticAppearanceEnabled() && PWKeyboardIsOrderedIn();
}

void PWView_hts_printLayerHierarchy(const std::shared_ptr<PWView>& view)
{
    PWView__printLayerLevel(view, 0);
}

void PWView__printLayerLevel(const std::shared_ptr<PWView>& view, int level)
{
    if (!view)
        return;
    std::string prefix;
    for (int i = 0; i < level; ++i)
        prefix += "-----";
    prefix += " ";
    const auto& layer = view->layer();
    FNLog("%@layer: %@, clipsToBounds: %d, bounds: %@", prefix, layer->description(), int(layer->masksToBounds()),
          FNStringFromRect(layer->bounds()));
    for (const auto& subview : view->subviews())
        PWView__printLayerLevel(subview, level + 1);
}

std::shared_ptr<GXImage> PWView_ht_snapshotImage(const std::shared_ptr<PWView>& view)
{
    auto window = view ? view->window() : nullptr;
    if (!window)
        return nullptr;
    const FNRect frame = view->superview() ? view->superview()->convertRectToView(view->frame(), window.get()) : view->frame();
    if (frame.isEmpty())
        return nullptr;
    const double scale = window->screen() ? window->screen()->scale() : 1;
    auto whole = PWViewRenderImage(window, scale);
    return whole ? whole->croppedImage(frame) : nullptr;
}

void PWView_ht_removeAllSubviews(const std::shared_ptr<PWView>& view)
{
    const auto subviews = view->subviews();
    for (const auto& subview : subviews)
        subview->removeFromSuperview();
}

void PWView_ht_removeAnimationsForKeysUpdate(const std::shared_ptr<PWView>& view, const std::vector<std::string>& keys,
                                             const std::function<void(const std::vector<std::string>&)>& update)
{
    std::vector<std::string> removed;
    const auto& layer = view->layer();
    for (const auto& key : layer->animationKeys())
        if (std::ranges::find(keys, key) != keys.end()) {
            layer->removeAnimationForKey(key);
            removed.push_back(key);
        }
    for (const auto& key : view->removeAnimationsForKeys(keys))
        if (std::ranges::find(removed, key) == removed.end())
            removed.push_back(key);
    if (!removed.empty() && update)
        update(removed);
}

void PWView_ht_removeAnimationsIncludingSubviewsPredicate(
    const std::shared_ptr<PWView>& view, bool includingSubviews,
    const std::function<bool(const std::shared_ptr<LYAnimation>&)>& predicate)
{
    const auto& layer = view->layer();
    for (const auto& key : layer->animationKeys())
        if (auto animation = layer->animationForKey(key); animation && predicate(animation))
            layer->removeAnimationForKey(key);
    if (includingSubviews)
        for (const auto& subview : view->subviews())
            PWView_ht_removeAnimationsIncludingSubviewsPredicate(subview, true, predicate);
}

FNPoint PWView_anchorPoint(const std::shared_ptr<PWView>& view)
{
    return view->layer()->anchorPoint();
}

void PWView_setAnchorPoint(const std::shared_ptr<PWView>& view, FNPoint point)
{
    view->layer()->setAnchorPoint(point);
}

std::shared_ptr<PWView> PWView_ht_firstDescendantOfViewsPassingTest(const std::vector<std::shared_ptr<PWView>>& views,
                                                                    const HTViewTest& test)
{
    std::vector<std::shared_ptr<PWView>> level = views;
    while (!level.empty()) {
        std::vector<std::shared_ptr<PWView>> next;
        for (const auto& view : level) {
            if (test(view))
                return view;
            next.insert(next.end(), view->subviews().begin(), view->subviews().end());
        }
        level = std::move(next);
    }
    return nullptr;
}

std::shared_ptr<PWView> PWView_ht_firstDescendantPassingTest(const std::shared_ptr<PWView>& view, const HTViewTest& test)
{
    return view ? PWView_ht_firstDescendantOfViewsPassingTest({view}, test) : nullptr;
}

std::shared_ptr<PWView> PWView_ht_firstDescendantOfClassNamed(const std::shared_ptr<PWView>& view,
                                                              const std::string& className)
{
    return PWView_ht_firstDescendantPassingTest(
        view, [&className](const std::shared_ptr<PWView>& candidate) { return candidate->className() == className; });
}

bool PWViewController_ht_childViewControllerBeginAppearanceTransitionIfNecessaryAnimated(
    const std::shared_ptr<PWViewController>& child, bool appearing, bool animated)
{
    if (!child || !child->isViewLoaded())
        return false;
    const auto state = child->_appearanceState();
    const bool needed = appearing
                            ? state == PWAppearanceState::Disappeared || state == PWAppearanceState::Disappearing
                            : state == PWAppearanceState::Appearing || state == PWAppearanceState::Appeared;
    if (needed)
        child->beginAppearanceTransition(appearing, animated);
    return needed;
}

bool PWViewController_ht_childViewControllerEndAppearanceTransitionIfNecessary(const std::shared_ptr<PWViewController>& child)
{
    if (!child || !child->isViewLoaded())
        return false;
    const auto state = child->_appearanceState();
    if (state != PWAppearanceState::Appearing && state != PWAppearanceState::Disappearing)
        return false;
    child->endAppearanceTransition();
    return true;
}

std::string HTStringForAppearState(int state)
{
    switch (state) {
    case 0:
        return "PWViewControllerDisappeared";
    case 1:
        return "PWViewControllerAppearing";
    case 2:
        return "PWViewControllerAppeared";
    case 3:
        return "PWViewControllerDisappearing";
    default:
        return "[Invalid]";
    }
}
