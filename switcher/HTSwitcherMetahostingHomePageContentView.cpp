/*
 * Builds the home card in withFrame as a stack: wallpaper at the back, hosted windows in an
 * orientation wrapper, darkening on top. Transition callbacks turn a progress value into a
 * wallpaper style mix and a darkening alpha. Moving into a window asks the UI controller to keep
 * home content and hides the real home-screen window; leaving the window or destroying the card
 * undoes both, with requiringContent_ and hidingHomeWindow_ keeping the pairs balanced. On devices
 * that use snapshots, a still image replaces the icons host after presentation until dismissal.
 */
#include "switcher/HTSwitcherMetahostingHomePageContentView.h"

#include "compositing/LYLayer.h"
#include "core/HTPlatformController.h"
#include "core/HTUIController.h"
#include "core/HTWindowSelfHostWrapper.h"
#include "core/Hearth.h"
#include "foundation/FNFormat.h"
#include "layout/HTOrientationTransformWrapperView.h"
#include "layout/HTSceneLayoutWindow.h"
#include "settings/HTAppSwitcherSettings.h"
#include "settings/HTPrototypeController.h"
#include "settings/HTRootSettings.h"
#include "toolkit/PWAccessibility.h"
#include "toolkit/PWApplication.h"
#include "toolkit/PWColor.h"
#include "toolkit/PWImage.h"
#include "toolkit/PWImageView.h"
#include "toolkit/PWViewRendering.h"
#include "toolkit/PWWindow.h"
#include "wallpaper/HTWallpaperEffectView.h"
#include "wallpaper/HTWallpaperStyle.h"
#include "workspace/HTMainDisplaySceneManager.h"
#include "workspace/HTSceneManagerCoordinator.h"

#include <utility>

namespace {

// Gives null when the window, the scene manager or the manager's window is absent, so callers test
// the wrapper first.
std::shared_ptr<HTWindowSelfHostWrapper> homeCardHostWrapper(const std::shared_ptr<PWWindow>& window, const std::string& requester)
{
    auto scenes = HTSceneManagerCoordinator::mainDisplaySceneManager();
    auto target = scenes ? scenes->window() : nullptr;
    if (!window || !target)
        return nullptr;
    return HTWindowSelfHostWrapperShowingWindowLayers(window, target, requester);
}

} // namespace

HTSwitcherMetahostingHomePageContentView::HTSwitcherMetahostingHomePageContentView(const FNRect& frame)
    : HTSwitcherWallpaperPageContentView(frame),
      settings_(HTPrototypeController::sharedInstance()->rootSettings()->appSwitcherSettings())
{
}

// Cards must come from here: the constructor alone leaves portraitContentWrapper_ and
// darkeningView_ null, and layout and darkening use both without a check.
std::shared_ptr<HTSwitcherMetahostingHomePageContentView> HTSwitcherMetahostingHomePageContentView::withFrame(const FNRect& frame)
{
    auto card = std::make_shared<HTSwitcherMetahostingHomePageContentView>(frame);
    const FNRect local{{0, 0}, frame.size};
    card->portraitContentWrapper_ = std::make_shared<HTOrientationTransformWrapperView>(local);
    card->addSubview(card->portraitContentWrapper_);
    // The base starts at style 1, so 0 passes its equality check and creates the wallpaper. It
    // goes in at index 0, beneath the content wrapper added just before.
    card->setWallpaperStyle(0);
    card->darkeningView_ = std::make_shared<PWView>(local);
    card->darkeningView_->setUserInteractionEnabled(false);
    card->addSubview(card->darkeningView_);
    const auto address = static_cast<const void*>(card.get());
    auto ui = HTUIController::sharedInstanceIfExists();
    card->iconsWindowHostWrapper_ = homeCardHostWrapper(ui ? ui->window() : nullptr, FNFormat("AppSwitcherHomePageCell-%p", address));
    if (card->iconsWindowHostWrapper_ && card->iconsWindowHostWrapper_->contextHostView())
        card->portraitContentWrapper_->addContentView(card->iconsWindowHostWrapper_->contextHostView());
    card->setClipsToBounds(true);
    // With status bars simplified, fakeStatusBar_ stays null and the base class's fades return
    // without doing anything.
    if (!card->settings_->shouldSimplifyForOptions(HTAppSwitcherSettings::kSimplifyStatusBars)) {
        auto application = PWApplication::sharedApplication();
        card->statusBarWindowHostWrapper_ = homeCardHostWrapper(application ? application->statusBarWindow() : nullptr,
                                                                FNFormat("AppSwitcherHomePageCell-StatusBar-%p", address));
        if (card->statusBarWindowHostWrapper_ && card->statusBarWindowHostWrapper_->contextHostView()) {
            // The host view itself serves as the drawn status bar, so a fade sets the alpha of the
            // card's picture and not that of the real status-bar window.
            card->fakeStatusBar_ = card->statusBarWindowHostWrapper_->contextHostView();
            card->portraitContentWrapper_->addContentView(card->fakeStatusBar_);
        }
    }
    return card;
}

HTSwitcherMetahostingHomePageContentView::~HTSwitcherMetahostingHomePageContentView()
{
    // The wrapper is stopped but still held here, because restoring the home window next reads the
    // window from it.
    if (iconsWindowHostWrapper_)
        iconsWindowHostWrapper_->stopHosting();
    _showHomeWindowInItsOwnPlace();
    if (statusBarWindowHostWrapper_)
        statusBarWindowHostWrapper_->stopHosting();
    // Still set when the card dies without having been moved out of its window; this ends the hold
    // that willMoveToWindow began.
    if (requiringContent_)
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->endRequiringContentForReason(kRequiringContentReason);
}

bool HTSwitcherMetahostingHomePageContentView::_usesSnapshots()
{
    // The slow device models are told apart by opaque identifiers nobody reads.
    auto platform = HTPlatformController::sharedInstance();
    return platform && platform->isQ9Device();
}

void HTSwitcherMetahostingHomePageContentView::setOrientation(int orientation)
{
    // Read before the base call, which overwrites it; afterwards every change would look like no
    // change.
    const int previous = this->orientation();
    HTSwitcherWallpaperPageContentView::setOrientation(orientation);
    if (orientation == previous || !portraitContentWrapper_)
        return;
    portraitContentWrapper_->setContainerOrientation(orientation);
    portraitContentWrapper_->setContentOrientation(1);
    auto hearth = Hearth::sharedApplicationIfExists();
    // With a nonzero rotation style the icons are turned at once, with duration 0, and the
    // wallpaper follows the page. Otherwise the wallpaper is asked for 1, which the base class
    // still adjusts on a landscape page.
    if (hearth && hearth->homeScreenRotationStyle() != 0) {
        if (auto ui = HTUIController::sharedInstanceIfExists())
            ui->forceIconInterfaceOrientationDuration(orientation, 0);
        setDesiredWallpaperOrientation(orientation);
    } else {
        setDesiredWallpaperOrientation(1);
    }
}

void HTSwitcherMetahostingHomePageContentView::setCornerRadius(double radius)
{
    HTSwitcherWallpaperPageContentView::setCornerRadius(radius);
    // The base rounds only the wallpaper's layer. The card's own layer, which clips to bounds,
    // rounds the hosted windows and the darkening too.
    layer()->setCornerRadius(radius);
}

// With reduced transparency the target equals the starting style 0, so progress changes only the
// darkening.
int HTSwitcherMetahostingHomePageContentView::_targetWallpaperStyle() const
{
    return PWAccessibilityIsReduceTransparencyEnabled() ? 0 : static_cast<int>(settings_->deckSwitcherForegroundWallpaperStyle());
}

double HTSwitcherMetahostingHomePageContentView::_darkeningFactor() const
{
    return settings_->deckSwitcherForegroundDarkeningFactor();
}

void HTSwitcherMetahostingHomePageContentView::_setDarkening(double alpha)
{
    darkeningView_->setBackgroundColor(PWColor::colorWithWhiteAlpha(0, alpha));
}

// Progress 0 gives plain style 0 with no darkening, 1 the target style with the full factor. With
// a factor of 0.4, progress 0.5 gives black at alpha 0.2.
void HTSwitcherMetahostingHomePageContentView::_transitionWallpaperWithProgressPresenting(double progress, bool)
{
    if (auto effect = wallpaperEffectView())
        effect->setTransitionState(HTWallpaperStyleTransitionStateMake(0, _targetWallpaperStyle(), static_cast<float>(progress)));
    _setDarkening(progress * _darkeningFactor());
}

void HTSwitcherMetahostingHomePageContentView::_prepareWallpaperFrom(double progress)
{
    if (auto effect = wallpaperEffectView()) {
        auto state = HTWallpaperStyleTransitionStateMake(0, _targetWallpaperStyle(), static_cast<float>(progress));
        effect->prepareToAnimateToTransitionState(&state);
    }
}

void HTSwitcherMetahostingHomePageContentView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    // The starting look is set with animations off and layout flushed, so a surrounding animation
    // begins from it and does not animate the way to it.
    PWView::performWithoutAnimation([this, progress] {
        _prepareWallpaperFrom(progress);
        _setDarkening(progress * _darkeningFactor());
        layoutIfNeeded();
    });
    // An interactive presentation stays at its initial progress until updateTransitionProgress
    // moves it.
    if (!interactive)
        _transitionWallpaperWithProgressPresenting(1, true);
    HTSwitcherWallpaperPageContentView::viewPresentingWithInteractionAndInitialProgressForTransitionRequest(item, interactive,
                                                                                                          progress, request);
}

void HTSwitcherMetahostingHomePageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(
    const std::shared_ptr<HTDisplayItem>& item, bool interactive, double progress,
    const std::shared_ptr<HTWorkspaceTransitionRequest>& request)
{
    HTSwitcherWallpaperPageContentView::viewDismissingWithInteractionAndInitialProgressForTransitionRequest(item, interactive,
                                                                                                           progress, request);
    PWView::performWithoutAnimation([this, progress] {
        // The live icons must be back before the card starts to leave, or the still would go with
        // it.
        _removeSnapshotIfNecessary();
        _prepareWallpaperFrom(progress);
        // Darkening counts down here: factor 0.4 at progress 0.25 gives 0.75 * 0.4 = 0.3.
        _setDarkening((1 - progress) * _darkeningFactor());
        layoutIfNeeded();
    });
    if (!interactive)
        _transitionWallpaperWithProgressPresenting(0, false);
}

void HTSwitcherMetahostingHomePageContentView::updateTransitionProgress(double progress)
{
    _transitionWallpaperWithProgressPresenting(progress, isPresenting());
}

std::shared_ptr<PWView> HTSwitcherMetahostingHomePageContentView::_drawnStatusBar() const
{
    return fakeStatusBar_;
}

void HTSwitcherMetahostingHomePageContentView::transitionDidEndForPresentation(bool, bool presentation)
{
    if (presentation)
        _substituteSnapshotIfNecessary();
}

void HTSwitcherMetahostingHomePageContentView::_substituteSnapshotIfNecessary()
{
    // An existing still is kept, so a second end of presentation does not render the still itself.
    if (!_usesSnapshots() || snapshotView_)
        return;
    auto self = std::static_pointer_cast<PWView>(shared_from_this());
    // Rendered before the icons host is hidden below; the other way round the still would lack the
    // icons.
    auto still = std::make_shared<PWImageView>(PWImage::imageWithBitmap(PWViewRenderImage(self, 1)));
    still->setFrame(bounds());
    snapshotView_ = still;
    addSubview(snapshotView_);
    if (iconsWindowHostWrapper_ && iconsWindowHostWrapper_->contextHostView())
        iconsWindowHostWrapper_->contextHostView()->setHidden(true);
}

void HTSwitcherMetahostingHomePageContentView::_removeSnapshotIfNecessary()
{
    if (!_usesSnapshots() || !snapshotView_)
        return;
    snapshotView_->removeFromSuperview();
    snapshotView_ = nullptr;
    if (iconsWindowHostWrapper_ && iconsWindowHostWrapper_->contextHostView())
        iconsWindowHostWrapper_->contextHostView()->setHidden(false);
}

void HTSwitcherMetahostingHomePageContentView::layoutSubviews()
{
    HTSwitcherWallpaperPageContentView::layoutSubviews();
    portraitContentWrapper_->setFrame(bounds());
    darkeningView_->setFrame(bounds());
    if (snapshotView_)
        snapshotView_->setFrame(bounds());
}

void HTSwitcherMetahostingHomePageContentView::willMoveToWindow(const std::shared_ptr<PWWindow>& window)
{
    HTSwitcherWallpaperPageContentView::willMoveToWindow(window);
    auto ui = HTUIController::sharedInstanceIfExists();
    if (!ui)
        return;
    // window() is still the old window here, so the hold begins only when the card comes from no
    // window. Moving straight from one window to another neither begins nor ends it.
    if (window && !this->window() && !requiringContent_) {
        requiringContent_ = true;
        ui->beginRequiringContentForReason(kRequiringContentReason);
    } else if (!window && requiringContent_) {
        requiringContent_ = false;
        ui->endRequiringContentForReason(kRequiringContentReason);
    }
    // On screen in the card, the home screen leaves its own place, so the deck lies over the
    // switcher's wallpaper alone; it is back there once the card leaves the screen.
    if (window && !hidingHomeWindow_ && iconsWindowHostWrapper_ && iconsWindowHostWrapper_->contextHostView()) {
        // The hidden state is read before it is overwritten, and hidingHomeWindow_ stops a later
        // move between windows from recording the card's own hiding as the earlier state.
        auto homeWindow = iconsWindowHostWrapper_->window();
        hidingHomeWindow_ = true;
        homeWindowWasHidden_ = homeWindow->isHidden();
        homeWindow->setHidden(true);
    } else if (!window) {
        _showHomeWindowInItsOwnPlace();
    }
}

void HTSwitcherMetahostingHomePageContentView::_showHomeWindowInItsOwnPlace()
{
    // Clearing the flag as it is read makes the call repeatable: after willMoveToWindow has
    // restored the window, the destructor's call does nothing.
    if (!std::exchange(hidingHomeWindow_, false) || !iconsWindowHostWrapper_)
        return;
    // Unless someone else has shown it meanwhile.
    auto homeWindow = iconsWindowHostWrapper_->window();
    if (homeWindow->isHidden())
        homeWindow->setHidden(homeWindowWasHidden_);
}
