#include "applications/HTApplication.h"

#include "applications/HTApplicationInfo.h"
#include "car/HTAurigaSessionConfiguring.h"
#include "device/HTMediaController.h"
#include "core/Hearth.h"
#include "foundation/FNAssert.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHScene.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneManager.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHInterfaceOrientations.h"
#include "stagehand/SHUIApplicationSceneClientSettings.h"
#include "toolkit/PWScreen.h"

namespace {

constexpr std::uint32_t kAllInterfaceOrientationsMask = 30;
constexpr int kPortrait = 1;

std::uint32_t orientationBit(int orientation)
{
    return orientation > 0 && orientation < 32 ? 1u << orientation : 0;
}

} // namespace

std::string HTApplication::displayNameFromSceneIdentifier(const std::string& sceneID) const
{
    if (sceneID == mainSceneID())
        return "Main";
    const std::size_t separator = sceneID.rfind(" - ");
    if (separator != std::string::npos && separator > 0 && separator + 3 < sceneID.size())
        return sceneID.substr(separator + 3);
    return "unknown";
}

std::optional<std::string> HTApplication::carSceneID() const
{
    for (const auto& display : SHDisplayManager::sharedInstance()->connectedDisplays())
        if (display->type() == SHSDisplayTypeCar)
            return sceneIdentifierForDisplay(display);
    return std::nullopt;
}

std::shared_ptr<SHScene> HTApplication::carScene() const
{
    const auto sceneID = carSceneID();
    return sceneID ? SHSceneManager::sharedInstance()->sceneWithIdentifier(*sceneID) : nullptr;
}

bool HTApplication::supportsAurigaFullScreenForConfiguration(const HTAurigaSessionConfiguring* configuration) const
{
    if (!info_)
        return false;
    const std::uint32_t modes = info_->autocastLaunchModes();
    if (modes & HTAutocastLaunchModeDefault)
        return true;
    if (!configuration)
        return false;
    if (modes & HTAutocastLaunchModeProtocols) {
        const auto& mine = info_->autocastProtocols();
        const auto theirs = configuration->sessionProtocols();
        if (mine && theirs)
            for (const auto& protocol : *mine)
                if (theirs->contains(protocol))
                    return true;
    }
    return (modes & HTAutocastLaunchModeGeoSupported) && configuration->isGeoSupported();
}

bool HTApplication::supportsAurigaAudio() const
{
    return info_ && (info_->autocastLaunchModes() & HTAutocastLaunchModePlayableContent);
}

bool HTApplication::supportsAurigaGateKeeper() const
{
    return info_ && (info_->autocastLaunchModes() & HTAutocastLaunchModeVesper);
}

bool HTApplication::isNowPlayingApplication() const
{
    auto media = HTMediaController::sharedInstance();
    return media && media->nowPlayingApplication().get() == this;
}

bool HTApplication::disablesJailForScreen(const std::shared_ptr<PWScreen>& screen) const
{
    return screen && info_ && info_->disablesScreenJail() && screen->_userInterfaceIdiom() == 3;
}

bool HTApplication::canAccessDisplay(const std::shared_ptr<SHSDisplay>& display) const
{
    if (!display)
        return false;
    if (display->isMainDisplay() || display->isSkycastDisplay())
        return true;
    if (display->isRestrictedSkycastDisplay())
        return pid() > 0 && pid() == display->pid();
    if (display->isTunixOnlyDisplay())
        return bundleIdentifier_ == "com.varnel.talyxos.TunixOut";
    if (display->isMusicOnlyDisplay())
        return bundleIdentifier_ == "com.varnel.Music";
    if (display->isWatchOnlyDisplay())
        return info_ && info_->isWatchApp();
    return false;
}

int HTApplication::currentInterfaceOrientation() const
{
    auto scene = mainScene();
    return scene ? scene->settings()->interfaceOrientation() : 0;
}

int HTApplication::activationInterfaceOrientationForOrientation(int orientation) const
{
    const int current = currentInterfaceOrientation();
    return current != 0 ? current : _launchingInterfaceOrientationForOrientation(orientation);
}

int HTApplication::_launchingInterfaceOrientationForOrientation(int orientation) const
{
    FN_ASSERT(currentInterfaceOrientation() == 0, "Don't calculate a launch orientation for a running app. Really.");
    auto hearth = Hearth::sharedApplicationIfExists();
    if (orientation == 0)
        orientation = hearth ? hearth->interfaceOrientationForCurrentDeviceOrientation() : kPortrait;
    if (mainSceneWantsFullscreen()) {
        const bool homeScreenRotates = hearth && hearth->homeScreenRotationStyle() != 0;
        if (homeScreenRotates && _currentClassicModeShouldAllowLandscapeLaunching() && orientation != 0 &&
            _mainSceneSupportsInterfaceOrientation(orientation))
            return orientation;
    } else if (orientation != 0) {
        return orientation;
    }
    return info_ ? SHLaunchInterfaceOrientationOfInfo(info_->infoDictionary()) : kPortrait;
}

std::uint32_t HTApplication::_mainSceneSupportedInterfaceOrientations() const
{
    if (!mainSceneWantsFullscreen())
        return kAllInterfaceOrientationsMask;
    std::uint32_t mask = info_ ? SHSupportedInterfaceOrientationsOfInfo(info_->infoDictionary()) : orientationBit(kPortrait);
    if (auto scene = mainScene()) {
        const auto client = scene->clientSettings();
        // An application of the newer toolkit says which orientations its windows take now.
        const auto published = std::dynamic_pointer_cast<SHUIApplicationSceneClientSettings>(client);
        if (published && info_ && info_->isCedarlineLinked() && published->supportedInterfaceOrientations() != 0)
            mask = published->supportedInterfaceOrientations();
        if (client && scene->settings() && scene->settings()->deviceOrientationEventsEnabled())
            mask |= orientationBit(client->interfaceOrientation());
    }
    return mask;
}

bool HTApplication::_mainSceneSupportsInterfaceOrientation(int orientation) const
{
    return (_mainSceneSupportedInterfaceOrientations() & orientationBit(orientation)) != 0;
}

bool HTApplication::_currentClassicModeShouldAllowLandscapeLaunching() const
{
    auto hearth = Hearth::sharedApplicationIfExists();
    if (!hearth || hearth->homeScreenRotationStyle() == 0 || HTApplicationInfo::currentEnvironment().isTablet)
        return true;
    const std::int32_t mode = classicMode();
    return mode != 1 && mode != 2;
}
