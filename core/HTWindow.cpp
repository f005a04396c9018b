#include "core/HTWindow.h"

#include "core/HTCommon.h"
#include "core/HTDefaultWindowLayoutStrategy.h"
#include "core/HTRecycledViewsContainer.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "foundation/FNFormat.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewController.h"

namespace {

std::shared_ptr<PWScreen> screenOrMain(std::shared_ptr<PWScreen> screen)
{
    return screen ? std::move(screen) : PWScreen::mainScreen();
}

int initialOrientation(const HTWindowClass& windowClass, const std::shared_ptr<PWScreen>& screen,
                       const std::shared_ptr<PWViewController>& rootViewController)
{
    int orientation = 1;
    if (windowClass.autorotates && screen && screen->_isRotatable())
        if (auto application = HTSafeCast<Hearth>(HTGlobalApplication()))
            orientation = application->activeInterfaceOrientation();
    if (rootViewController && !(rootViewController->supportedInterfaceOrientations() & (1u << orientation)))
        orientation = 1;
    return orientation;
}

FNRect initialFrame(const std::shared_ptr<PWScreen>& screen, int orientation)
{
    FNRect frame = screen ? screen->_referenceBounds() : FNRect{};
    if (orientation == 3 || orientation == 4)
        std::swap(frame.size.width, frame.size.height);
    return frame;
}

} // namespace

HTWindow::HTWindow(std::shared_ptr<PWScreen> screen, std::string debugName)
    : HTWindow(HTWindowClass{}, std::move(screen), nullptr, std::move(debugName), nullptr, nullptr)
{
}

HTWindow::HTWindow(std::shared_ptr<PWScreen> screen, std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy,
                   std::string debugName, std::shared_ptr<SHScene> scene)
    : HTWindow(HTWindowClass{}, std::move(screen), std::move(layoutStrategy), std::move(debugName), nullptr,
               std::move(scene))
{
}

HTWindow::HTWindow(std::shared_ptr<PWScreen> screen, std::string debugName,
                   std::shared_ptr<PWViewController> rootViewController)
    : HTWindow(HTWindowClass{}, std::move(screen), nullptr, std::move(debugName), std::move(rootViewController),
               nullptr)
{
}

HTWindow::HTWindow(const HTWindowClass& windowClass, std::shared_ptr<PWScreen> screen,
                   std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                   std::shared_ptr<PWViewController> rootViewController, std::shared_ptr<SHScene> scene)
    : SHWindow(screenOrMain(screen),
               initialFrame(screenOrMain(screen), initialOrientation(windowClass, screenOrMain(screen), rootViewController)),
               std::move(debugName), std::move(scene), false),
      class_(windowClass),
      layoutStrategy_(layoutStrategy ? std::move(layoutStrategy) : defaultLayoutStrategy()),
      pendingRootViewController_(std::move(rootViewController))
{
    setClipsToBounds(layoutStrategy_->shouldClipForWindow(this));
    PWView::setFrame(layoutStrategy_->frameForWindow(this));
    _setWindowInterfaceOrientation(initialOrientation(class_, this->screen(), pendingRootViewController_));
    // Windows of a class that autorotates follow the device from the start.
    setAutorotatesForceUpdateInterfaceOrientation(true, false);
}

HTWindow::~HTWindow() = default;

std::shared_ptr<HTWindow> HTWindow::withFrame(const FNRect&)
{
    FNRaiseInternalInconsistency(FNFormat("%s - dont' call this function - %@", "-[HTWindow initWithFrame:]",
                                          "(call stack symbols unavailable)"));
}

std::shared_ptr<HTWindowLayoutStrategy> HTWindow::defaultLayoutStrategy()
{
    return HTDefaultWindowLayoutStrategy::sharedInstance();
}

void HTWindow::_installPendingRootViewController()
{
    auto controller = std::exchange(pendingRootViewController_, nullptr);
    if (!controller)
        return;
    const bool wasHidden = isHidden();
    setHidden(false);
    setRootViewController(controller);
    setHidden(wasHidden);
}

std::shared_ptr<HTRecycledViewsContainer> HTWindow::recycledViewsContainer()
{
    if (!recycledViewsContainer_) {
        recycledViewsContainer_ = std::make_shared<HTRecycledViewsContainer>(FNRect{});
        recycledViewsContainer_->setHidden(true);
        recycledViewsContainer_->setAlpha(0);
        recycledViewsContainer_->setUserInteractionEnabled(false);
        addSubview(recycledViewsContainer_);
    }
    return recycledViewsContainer_;
}

void HTWindow::setAutorotatesForceUpdateInterfaceOrientation(bool, bool force)
{
    const bool rotates = class_.autorotates && screen() && screen()->_isRotatable();
    SHWindow::setAutorotatesForceUpdateInterfaceOrientation(rotates, force);
}

void HTWindow::handleStatusBarChangeFromHeightToHeight(double fromHeight, double toHeight)
{
    if (class_.disableStatusBarHeightChanges)
        return;
    SHWindow::handleStatusBarChangeFromHeightToHeight(fromHeight, toHeight);
}

std::string HTWindow::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(_debugName(), "debugName");
    return FNFormat("%@ %@", builder->build(), SHWindow::description());
}
