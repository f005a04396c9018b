#include "homescreen/root/HTHomeScreenWindow.h"

#include "core/HTCommon.h"
#include "foundation/FNAssert.h"
#include "homescreen/root/HTHomeScreenViewController.h"

namespace {
std::shared_ptr<PWViewController> homeScreenRootViewController(const std::shared_ptr<PWViewController>& given)
{
    FN_PARAMETER_ASSERT(!given);
    return std::make_shared<HTHomeScreenViewController>();
}
} // namespace

HTHomeScreenWindow::HTHomeScreenWindow(std::shared_ptr<PWScreen> screen, std::string debugName)
    : HTHomeScreenWindow(std::move(screen), HTWindow::defaultLayoutStrategy(), std::move(debugName), nullptr, nullptr)
{
}

HTHomeScreenWindow::HTHomeScreenWindow(std::shared_ptr<PWScreen> screen,
                                       std::shared_ptr<HTWindowLayoutStrategy> layoutStrategy, std::string debugName,
                                       std::shared_ptr<PWViewController> rootViewController,
                                       std::shared_ptr<SHScene> scene)
    : HTWindow(HTWindowClass::of<HTHomeScreenWindow>(), std::move(screen), std::move(layoutStrategy),
               std::move(debugName), homeScreenRootViewController(rootViewController), std::move(scene))
{
}

std::shared_ptr<HTHomeScreenViewController> HTHomeScreenWindow::homeScreenViewController() const
{
    return HTSafeCast<HTHomeScreenViewController>(rootViewController());
}
