/*
 * Works out the layout that follows a transition from the receiver, the entities filed per role in
 * the context, and the side state remembered by the scene manager. It settles the wanted elements
 * first, then the side application's style and width, then the breadcrumb, and afterwards drops
 * what cannot be shown. The context is changed along with the local elements to keep the two in
 * step. The receiver is not altered, and the remembered state is written last, only when a branch
 * has set the remember flag.
 */
#include "layout/HTMainDisplayLayoutState.h"

#include "foundation/FNLog.h"
#include "layout/HTBreadcrumbState.h"
#include "layout/HTLayoutElement.h"
#include "lockscreen/HTDeviceLockController.h"
#include "settings/HTMosaicSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWViewController.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTMainWorkspace.h"
#include "workspace/HTMainWorkspacePrimarySwitcherEntity.h"
#include "workspace/HTMainWorkspaceSideSwitcherEntity.h"
#include "workspace/HTWorkspaceApplication.h"
#include "workspace/HTWorkspaceApplicationTransitionContext.h"

namespace {

using Element = std::shared_ptr<HTLayoutElement>;
using Entity = std::shared_ptr<HTWorkspaceEntity>;

Element elementOf(const Entity& entity, HTLayoutRole role)
{
    return entity ? entity->layoutElementForRole(role) : nullptr;
}

// Null on either side is never a match, so two empty roles do not count as holding the same thing.
// The first argument may be an entity or an element.
template <typename A, typename B> bool sameIdentity(const A& a, const B& b)
{
    return a && b && a->hasSameIdentityAsElement(b);
}

bool named(const Element& element, const char* identifier)
{
    return element && element->identifier() == identifier;
}

// The entity a role keeps for an element: the context's own when it names the element, else a new
// one from the element; a placeholder's activation settings go to it. An element no entity can be
// made from (its application was removed while it was kept for later) leaves the layout.
Entity settledEntity(const Entity& filed, Element& element, HTLayoutRole role)
{
    auto chosen = sameIdentity(filed, element) ? filed : element->workspaceEntity();
    if (!chosen) {
        FNLog("%@ is no longer installed; it leaves the layout", element->identifier());
        element = nullptr;
        return nullptr;
    }
    if (filed && filed->isPlaceholderEntity())
        chosen->applyActivationSettings(filed->activationSettings());
    // The caller's element stays as it is when the filed entity is used. Otherwise it is fetched
    // from the chosen entity and can come back null, so callers test it again.
    if (chosen != filed)
        element = chosen->layoutElementForRole(role);
    return chosen;
}

} // namespace

std::shared_ptr<HTLayoutState> HTMainDisplayLayoutState::_layoutStateForTransitionContext(
    HTWorkspaceApplicationTransitionContext& context) const
{
    // A background transition leaves the display and the context alone. The receiver itself can be
    // returned because a layout state is immutable.
    if (context.isBackground())
        return std::const_pointer_cast<HTLayoutState>(std::static_pointer_cast<const HTLayoutState>(shared_from_this()));

    const auto workspace = workspace_.lock();
    const bool splitEnabled = workspace && workspace->isMosaicEnabled();
    // The settings are looked up by name: only where the workspace splits at all are they asked.
    const auto mosaic = splitEnabled ? HTPrototypeController::sharedInstance()->rootSettings()->mosaicSettings() : nullptr;
    const bool sideAppsAllowed = splitEnabled && mosaic->enableSideApps();
    const bool pinningAllowed = splitEnabled && mosaic->enablePinningSideApps();
    const bool breadcrumbsAllowed = splitEnabled && mosaic->enableBreadcrumbs();
    const auto oldPrimary = elementWithRole(HTLayoutRolePrimary);
    const auto oldSide = elementWithRole(HTLayoutRoleSide);
    const auto oldBreadcrumb = elementWithRole(HTLayoutRoleBreadcrumb);
    const auto oldExternalSide = elementWithRole(HTLayoutRoleExternallyManagedSide);
    const auto& oldSideState = sideAppState_;
    const auto sceneManager = sceneManager_.lock();
    const auto remembered = sceneManager ? sceneManager->sideAppState() : HTSideAppState::initialState();
    const auto& generator = HTWorkspaceApplication::sharedEntityGenerator();
    const bool oldSideIsSwitcher = named(oldSide, kHTSideSwitcherIdentifier);

    // The requested primary and side; a missing entity or a placeholder keeps the old element.
    auto requested = [&](HTLayoutRole role, const Element& old, Entity& entity, Element& element) {
        auto filed = context.entityForLayoutRole(role);
        entity = filed && !filed->isPlaceholderEntity() ? filed : nullptr;
        // An entity without an element for the role empties the role; it does not fall back to the
        // old element. A non-null entity therefore means a new request that has its element.
        element = entity ? entity->layoutElementForRole(role) : old;
        if (!element)
            entity = nullptr;
    };
    Entity primaryEntity, sideEntity;
    Element primary, side;
    requested(HTLayoutRolePrimary, oldPrimary, primaryEntity, primary);
    requested(HTLayoutRoleSide, oldSide, sideEntity, side);

    // The activating entity comes without a role, so one is found for it. An application held
    // aside under the side switcher returns to the side, one already at the side stays there, and
    // others become primary. It is then filed under that role, because the steps below read roles
    // only.
    if (auto activating = context.activatingEntity()) {
        if (oldSideIsSwitcher && sameIdentity(activating, oldExternalSide)) {
            sideEntity = activating;
            side = elementOf(activating, HTLayoutRoleSide);
            context.setEntityForLayoutRole(activating, HTLayoutRoleSide);
        } else if (sameIdentity(activating, side) && !sameIdentity(activating, primary)) {
            if (auto element = elementOf(activating, HTLayoutRoleSide)) {
                sideEntity = activating;
                side = element;
                context.setEntityForLayoutRole(activating, HTLayoutRoleSide);
            }
        } else if (auto element = elementOf(activating, HTLayoutRolePrimary)) {
            primaryEntity = activating;
            primary = element;
            context.setEntityForLayoutRole(activating, HTLayoutRolePrimary);
            auto filedSide = context.entityForLayoutRole(HTLayoutRoleSide);
            // The application pinned before the side switcher covered it comes back.
            // It comes back in the side role: its held-aside element would stand in no role shown.
            if (!(filedSide && filedSide->isDeactivatingEntity()) && oldSideIsSwitcher &&
                !named(primary, kHTPrimarySwitcherIdentifier)) {
                side = oldExternalSide ? HTLayoutElement::elementWithDescriptorRole(*oldExternalSide, HTLayoutRoleSide) : nullptr;
                // Another application asked for at the side has no place then: its entity goes,
                // or it would be brought to the front with no frame.
                if (!sameIdentity(sideEntity, side)) {
                    sideEntity = nullptr;
                    context.setEntityForLayoutRole(nullptr, HTLayoutRoleSide);
                }
            }
        }
        context.setActivatingEntity(nullptr);
    }

    // Without an entity filed for it, an element held aside lives on only while a switcher is up.
    // If the old element gives no entity, it is kept as it is.
    Element externalPrimary;
    if (auto filed = context.entityForLayoutRole(HTLayoutRoleExternallyManagedPrimary)) {
        externalPrimary = filed->layoutElementForRole(HTLayoutRoleExternallyManagedPrimary);
    } else if (named(primary, kHTPrimarySwitcherIdentifier)) {
        if (auto old = elementWithRole(HTLayoutRoleExternallyManagedPrimary)) {
            auto entity = old->workspaceEntity();
            context.setEntityForLayoutRole(entity, HTLayoutRoleExternallyManagedPrimary);
            externalPrimary = entity ? entity->layoutElementForRole(HTLayoutRoleExternallyManagedPrimary) : old;
        }
    }
    Element externalSide;
    if (auto filed = context.entityForLayoutRole(HTLayoutRoleExternallyManagedSide)) {
        externalSide = filed->layoutElementForRole(HTLayoutRoleExternallyManagedSide);
    } else if (named(primary, kHTPrimarySwitcherIdentifier) || named(side, kHTSideSwitcherIdentifier)) {
        externalSide = oldExternalSide;
        if (externalSide)
            context.setEntityForLayoutRole(externalSide->workspaceEntity(), HTLayoutRoleExternallyManagedSide);
    }

    // next collects the new side state; remember says whether it also replaces the scene manager's
    // state at the end.
    auto next = HTSideAppState::initialState();
    bool remember = false;
    if (sideAppsAllowed && sideEntity) {
        next->setSideAppIdentifier(side ? std::optional(side->identifier()) : std::nullopt);
        // base fills in whatever the activation settings leave open. It is the receiver's own side
        // state if the old primary could share the screen, and the remembered one otherwise, as
        // when coming from the home screen.
        const auto& base = oldPrimary && oldPrimary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable)
                               ? oldSideState
                               : remembered;
        const auto pin = sideEntity->flagForActivationSetting(48);
        // The order matters: a primary that cannot resize forces an overlay whatever the pin
        // setting says, and this branch by itself does not ask for the style to be remembered.
        if (!primary || !primary->hasLayoutAttributes(HTLayoutElementAttributeDynamicResizing)) {
            next->setPresentationStyle(HTSideAppPresentationStyleOverlay);
        } else if (pinningAllowed && GWSettingFlagIsYes(pin)) {
            next->setPresentationStyle(HTSideAppPresentationStylePinned);
            remember = true;
        } else if (GWSettingFlagIsExplicitNo(pin) && sameIdentity(oldSide, side)) {
            // An explicit no floats only the application already at the side. For a newly arriving
            // one the style of base applies, as it does for a yes while pinning is not allowed.
            next->setPresentationStyle(HTSideAppPresentationStyleOverlay);
            remember = true;
        } else {
            next->setPresentationStyle(base->presentationStyle());
        }
        // Setting 49 wins if 50 is set too. With neither, the width of base is kept, subject to
        // the corrections further down.
        if (sideEntity->boolForActivationSetting(49)) {
            next->setPresentationWidth(HTSideAppPresentationWidthNarrow);
            remember = true;
        } else if (sideEntity->boolForActivationSetting(50)) {
            next->setPresentationWidth(HTSideAppPresentationWidthHalfScreen);
            remember = true;
        } else {
            next->setPresentationWidth(base->presentationWidth());
        }
        if (sideEntity->isApplicationEntity() && remembered->sideAppIdentifier() != next->sideAppIdentifier())
            remember = true;
    } else if (sideAppsAllowed) {
        auto filedSide = context.entityForLayoutRole(HTLayoutRoleSide);
        const bool deactivating = filedSide && filedSide->isDeactivatingEntity();
        const auto& rememberedIdentifier = remembered->sideAppIdentifier();
        if (!deactivating && oldPrimary && primary && oldSide) {
            if (primary->identifier() == oldSide->identifier()) {
                // The side application asked to be primary: the layout keeps its applications.
                sideEntity = primaryEntity;
                side = elementOf(sideEntity, HTLayoutRoleSide);
                primary = oldPrimary;
                // Cleared so that the settling step below makes an entity for the old primary;
                // until then the context still files the side application in the primary role.
                primaryEntity = nullptr;
            } else if (primaryEntity && primaryEntity->isApplicationEntity() && !oldSideState->isPinned()) {
                // A floating side application gives way when an application is asked for as
                // primary. With A as primary and B floating, asking for C leaves C with nothing at
                // the side; a pinned B would stay.
                side = nullptr;
                sideEntity = nullptr;
            } else if (!sameIdentity(oldPrimary, primary) && oldSideState->isPinned() && oldSideIsSwitcher) {
                side = oldExternalSide;
                sideEntity = context.previousEntityForLayoutRole(HTLayoutRoleExternallyManagedSide);
            } else {
                sideEntity = nullptr;
            }
            // Copied, because later steps change next while the receiver's own state must stay as
            // it was.
            next = oldSideState->copy();
        } else {
            // This also establishes that there is an identifier, which the dereferences below rely
            // on.
            const bool pinnedRemembered = remembered->isPinned() && rememberedIdentifier && pinningAllowed;
            // If the old primary could share the screen, the remembered pair returns only when the
            // remembered application is the old or new primary. Otherwise any new primary will do:
            // with B remembered as pinned, opening a capable A from the home screen brings B back
            // beside it.
            const bool candidate =
                oldPrimary && oldPrimary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable)
                    ? primary && (rememberedIdentifier == oldPrimary->identifier() ||
                                  rememberedIdentifier == primary->identifier())
                    : primary != nullptr;
            if (candidate && pinnedRemembered && !deactivating &&
                primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable)) {
                if (primary->identifier() == *rememberedIdentifier) {
                    // The remembered side application was itself opened as primary and cannot
                    // stand beside itself. Its identifier is stored again, but without the
                    // remembered style and width.
                    remember = true;
                } else {
                    // The remembered pinned application comes back beside the new primary.
                    side = elementOf(generator ? generator(*rememberedIdentifier) : nullptr, HTLayoutRoleSide);
                    next->setPresentationStyle(HTSideAppPresentationStylePinned);
                    next->setPresentationWidth(remembered->presentationWidth());
                }
                next->setSideAppIdentifier(rememberedIdentifier);
            } else if (primary) {
                // The identifier is carried along even when nothing is shown at the side, so a
                // side state can name an application that has no element in the layout.
                next->setSideAppIdentifier(rememberedIdentifier);
                // Dismissing the side application stores the state without its old style, except
                // on the way to the primary switcher.
                remember = rememberedIdentifier == primary->identifier() ||
                           (deactivating && !named(primary, kHTPrimarySwitcherIdentifier));
            }
            sideEntity = nullptr;
        }
    }

    bool breadcrumbsApply = true;
    // Nothing may stand at the side without a primary. An old primary asked to the side stays
    // primary; otherwise the old primary is kept next to the new side application. With no old
    // primary, the breadcrumb step is skipped.
    if (side && !primary) {
        if (sameIdentity(oldPrimary, side)) {
            // The current primary is asked to become the side application.
            primaryEntity = sideEntity;
            if (primaryEntity)
                primaryEntity->setLayoutRole(HTLayoutRolePrimary);
            primary = oldPrimary;
            side = nullptr;
            sideEntity = nullptr;
            next = HTSideAppState::initialState();
        } else if (oldPrimary) {
            primary = oldPrimary;
        } else {
            FNLogError("Activating %@ as side app without anything as primary", side->identifier());
            breadcrumbsApply = false;
        }
    }

    // The breadcrumb leads back to the previous primary, and staying on the same primary keeps it.
    // Going from A to B pushes A and shows it; returning to A pops it, and the last identifier
    // left in the stack, if there is one, becomes the breadcrumb.
    Element breadcrumb;
    auto stack = breadcrumbState_;
    if (breadcrumbsApply && oldPrimary && primary && breadcrumbsAllowed) {
        if (sameIdentity(primary, oldPrimary)) {
            if (oldBreadcrumb)
                breadcrumb = HTLayoutElement::elementWithDescriptorRole(*oldBreadcrumb, HTLayoutRoleBreadcrumb);
        } else if (sameIdentity(primary, oldBreadcrumb)) {
            stack = stack->breadcrumbStateAfterPoppingIdentifier(oldBreadcrumb->identifier());
            if (!stack->breadcrumbIdentifiers().empty() && generator)
                breadcrumb = elementOf(generator(stack->breadcrumbIdentifiers().back()), HTLayoutRoleBreadcrumb);
        } else {
            stack = stack->breadcrumbStateAfterPushingIdentifier(oldPrimary->identifier());
            breadcrumb = HTLayoutElement::elementWithDescriptorRole(*oldPrimary, HTLayoutRoleBreadcrumb);
        }
        // A breadcrumb naming the primary would lead nowhere. The stack is emptied here as well,
        // whereas dropBreadcrumb below removes only the element and the context's entity.
        if (sameIdentity(breadcrumb, primary) && !primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable)) {
            breadcrumb = nullptr;
            stack = HTBreadcrumbState::initialState();
        }
    }
    if (!breadcrumbsAllowed) {
        breadcrumb = nullptr;
        stack = HTBreadcrumbState::initialState();
    }
    if (side && !sideAppsAllowed) {
        primaryEntity = sideEntity;
        if (primaryEntity)
            primaryEntity->setLayoutRole(HTLayoutRolePrimary);
        primary = elementOf(primaryEntity, HTLayoutRolePrimary);
        side = nullptr;
        sideEntity = nullptr;
        next = HTSideAppState::initialState();
    }

    // A primary kept from the old layout has no entity yet. settledEntity finds one but may clear
    // primary, which is why primary is tested a second time.
    if (!primaryEntity) {
        auto filed = context.entityForLayoutRole(HTLayoutRolePrimary);
        if (primary)
            primaryEntity = settledEntity(filed, primary, HTLayoutRolePrimary);
        // No primary element, or none left once settled: the home screen.
        if (!primary) {
            primaryEntity = filed && filed->isHomeScreenEntity() ? filed : HTWorkspaceHomeScreenEntity::entity();
            if (filed && filed->isPlaceholderEntity())
                primaryEntity->applyActivationSettings(filed->activationSettings());
        }
        context.setEntityForLayoutRole(primaryEntity, HTLayoutRolePrimary);
    }

    auto dropSide = [&] {
        side = nullptr;
        sideEntity = nullptr;
        context.setEntityForLayoutRole(nullptr, HTLayoutRoleSide);
    };
    auto dropBreadcrumb = [&] {
        breadcrumb = nullptr;
        context.setEntityForLayoutRole(nullptr, HTLayoutRoleBreadcrumb);
    };
    if (!primary) {
        dropSide();
        dropBreadcrumb();
    } else {
        // An application appears at most once among primary, side and breadcrumb: the primary wins
        // over the side, and both win over the breadcrumb.
        if (sameIdentity(side, primary))
            dropSide();
        if (sameIdentity(breadcrumb, primary) || sameIdentity(breadcrumb, side))
            dropBreadcrumb();
        // A side element kept from the old layout or rebuilt from the remembered identifier still
        // needs its entity filed.
        if (side && !sideEntity) {
            sideEntity = settledEntity(context.entityForLayoutRole(HTLayoutRoleSide), side, HTLayoutRoleSide);
            context.setEntityForLayoutRole(sideEntity, HTLayoutRoleSide);
            if (!side)
                dropSide();
        } else if (side && context.entityForLayoutRole(HTLayoutRoleSide) != sideEntity) {
            // A side entity taken from another role (the side application asked for as primary)
            // is filed in the side role, so the layout's side element has its entity.
            context.setEntityForLayoutRole(sideEntity, HTLayoutRoleSide);
        }
        if (breadcrumb) {
            auto entity = breadcrumb->workspaceEntity();
            if (auto element = elementOf(entity, HTLayoutRoleBreadcrumb)) {
                context.setEntityForLayoutRole(entity, HTLayoutRoleBreadcrumb);
                breadcrumb = element;
            } else {
                dropBreadcrumb();
            }
        }
    }
    // From here on a side element implies a primary, since the side was dropped above when there
    // was none; the conditions below use primary without testing it.
    if (side && next->isPinned() &&
        (!pinningAllowed || !primary->hasLayoutAttributes(HTLayoutElementAttributeMosaicCapable)))
        dropSide();
    if (side && !next->isPinned() && next->presentationWidth() == HTSideAppPresentationWidthHalfScreen)
        next->setPresentationWidth(HTSideAppPresentationWidthNarrow); // a floating side application is narrow
    // The width of a pinned application that stays may change only when both applications can
    // resize. Asking for half screen for a narrow one that cannot resize leaves it narrow.
    if (side && next->isPinned() && next->sideAppIdentifier() == oldSideState->sideAppIdentifier() &&
        next->presentationWidth() != oldSideState->presentationWidth() &&
        !(primary->hasLayoutAttributes(HTLayoutElementAttributeDynamicResizing) &&
          side->hasLayoutAttributes(HTLayoutElementAttributeDynamicResizing)))
        next->setPresentationWidth(oldSideState->presentationWidth());
    if (side && !side->supportsLayoutRole(HTLayoutRoleSide)) {
        next = HTSideAppState::initialState();
        dropSide();
    } else if (side && sideEntity && HTDeviceLockController::sharedController()->isPasscodeLockedOrBlocked()) {
        // While locked no new side application appears; one already shown stays only when
        // nothing changes.
        const bool unchanged = oldPrimary && oldPrimary->isEqual(primary.get()) && oldSide && oldSide->isEqual(side.get());
        if (!unchanged)
            dropSide();
    }

    // The first non-zero value wins: the context's orientation, the primary entity's preference,
    // then the receiver's. The home screen stores 0, no orientation of its own, and
    // interfaceOrientation() then answers with the class default.
    int orientation = context.interfaceOrientation();
    if (!orientation && primaryEntity)
        orientation = primaryEntity->_mainDisplayPreferredInterfaceOrientation();
    if (!orientation)
        orientation = interfaceOrientation();
    if (!primary)
        orientation = 0;

    // next is what may be remembered, final is what the layout gets. They start as one object, so
    // final is copied before an orientation alone changes its width.
    auto final = next;
    if (!side) {
        if (!primary) {
            stack = HTBreadcrumbState::initialState();
            final = HTSideAppState::initialState();
        }
    } else if (final->isPinned()) {
        // A pinned half screen application turned to portrait gets a narrow final state while the
        // scene manager can still hold half screen; turned back to landscape, it regains half
        // screen from there.
        if (PWInterfaceOrientationIsPortrait(orientation) && final->presentationWidth() == HTSideAppPresentationWidthHalfScreen) {
            final = next->copy();
            final->setPresentationWidth(HTSideAppPresentationWidthNarrow);
        }
        // The remembered width counts only for the application it was stored for. The side
        // switcher is compared with what stood at the side before, so it must already have been
        // there.
        const auto& reference = final->sideAppIdentifier() == kHTSideSwitcherIdentifier
                                    ? oldSideState->sideAppIdentifier()
                                    : remembered->sideAppIdentifier();
        // Back in landscape, a side application that was half screen gets its width back.
        if (PWInterfaceOrientationIsLandscape(orientation) && PWInterfaceOrientationIsPortrait(interfaceOrientation()) && final->sideAppIdentifier() == reference &&
            final->presentationWidth() == HTSideAppPresentationWidthNarrow &&
            remembered->presentationWidth() == HTSideAppPresentationWidthHalfScreen) {
            final = final->copy();
            final->setPresentationWidth(HTSideAppPresentationWidthHalfScreen);
        }
    }
    auto externalSideState = externalSide ? oldSideState : HTSideAppState::initialState();

    // The primary comes first, and each local stands for one role, which keeps the layout to one
    // element per role. An element without a view controller class is logged but still added.
    Elements elements;
    for (const auto& element : {primary, side, breadcrumb, externalSide, externalPrimary}) {
        if (!element)
            continue;
        if (element->viewControllerClass().empty())
            FNLogError("somehow we ended up with a bogus layout element: %@", element->description());
        elements.push_back(element);
    }
    auto result = _stateWithElementsBreadcrumbStateSideAppStateExternallyManagedSideAppStateInterfaceOrientation(
        std::move(elements), stack, final, externalSideState, orientation);
    if (auto sceneManager = sceneManager_.lock(); remember && sceneManager)
        sceneManager->setSideAppState(next);
    return result;
}
