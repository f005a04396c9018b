#include "workspace/HTWorkspaceLifecycle.h"

#include "compositing/LYTransaction.h"
#include "core/HTDefaults.h"
#include "core/HTSecureWindow.h"
#include "core/HTUIVarnelLogoView.h"
#include "foundation/FCNotifyCenter.h"
#include "foundation/FNNotificationCenter.h"
#include "foundation/FNProcessState.h"
#include "hearthfoundation/HTLocalDefaults.h"
#include "keelson/KLSDisplayRenderOverlay.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWWindow.h"
#include "workspace/HTWorkspaceDebugging.h"
#include "workspace/HTWorkspaceRequests.h"

namespace {

std::shared_ptr<HTSecureWindow>& logoWindow()
{
    static std::shared_ptr<HTSecureWindow> window;
    static const FNProcessStateReset kReset([] { FNProcessState::retire(std::exchange(window, nullptr)); });
    return window;
}

} // namespace

void HTWorkspaceShowSetupLogoWindow()
{
    auto& window = logoWindow();
    if (window)
        return;
    auto screen = PWScreen::mainScreen();
    window = std::make_shared<HTSecureWindow>(screen, "FakeStewardSnapshotWindow");
    window->setWindowLevel(PWHUDWindowLevel + 1);
    auto logo = std::make_shared<HTUIVarnelLogoView>(HTDeviceColorMapPolicyWantsBlackBackground());
    logo->setFrame(screen->_referenceBounds());
    window->addSubview(logo);
    logo->layoutSubviews();
    window->setHidden(false);
    LYTransaction::flush();
    PWWindow::_synchronizeDrawing();
    FNNotificationCenter::defaultCenter()->postNotificationName(HTWorkspaceDidShowSetupLogoNotification);
}

void HTWorkspaceHideSetupLogoWindow()
{
    if (auto window = std::exchange(logoWindow(), nullptr)) {
        window->setHidden(true);
        FNNotificationCenter::defaultCenter()->postNotificationName(HTWorkspaceDidHideSetupLogoNotification);
    }
    if (auto overlay = KLSDisplayRenderOverlay::existingOverlayForDisplay("main"))
        overlay->dismiss();
    FCNotifyCenter::sharedInstance()->post("com.varnel.hearth.setupsnapshotremoved");
    auto boot = HTDefaults::localDefaults()->bootDefaults();
    boot->setRestartForLanguageSetup(false);
    boot->setRestartForLanguageWhileLocked(false);
    FNNotificationCenter::defaultCenter()->postNotificationName(HTWorkspaceDidFinishLaunchingForSetupLanguageChangeNotification);
}

bool HTWorkspaceIsSetupLogoWindowVisible()
{
    return logoWindow() && !logoWindow()->isHidden();
}

std::shared_ptr<HTSecureWindow> HTWorkspaceSetupLogoWindow()
{
    return logoWindow();
}
