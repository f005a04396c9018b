#include "testrecipes/HTBulletinTourRecipe.h"

#include "bulletins/HTBulletinBannerController.h"
#include "foundation/FNLog.h"
#include "foundation/FNUserDefaults.h"
#include "postwall/POBulletinRequest.h"

namespace {

bool htBulletinTourStopIsValid(const FNValue& stop)
{
    if (!stop["bundleID"].isString() || !stop["title"].isString())
        return false;
    const FNValue& message = stop["message"];
    return message.isNull() || message.isString();
}

} // namespace

void HTBulletinTourRecipe::loadTourFromPrefsIfNecessary()
{
    if (tour_ || failedToLoadTour_)
        return;
    const FNValue stops = FNUserDefaults::standardUserDefaults()->objectForKey("HTBulletinTourApplications");
    if (const auto* array = stops.asArray()) {
        bool valid = true;
        for (const FNValue& stop : *array) {
            if (!stop.isDictionary() || !htBulletinTourStopIsValid(stop)) {
                valid = false;
                break;
            }
        }
        if (valid)
            tour_ = *array;
    }
    if (!tour_) {
        FNLog("The bulletin tour in \"HTBulletinTourApplications\" is missing or malformed; the tour does nothing");
        failedToLoadTour_ = true;
    }
}

void HTBulletinTourRecipe::handleVolumeIncrease()
{
    loadTourFromPrefsIfNecessary();
    if (!tour_ || currentStop_ >= tour_->size())
        return;
    const FNValue& stop = (*tour_)[currentStop_];
    auto bulletin = std::make_shared<POBulletinRequest>();
    bulletin->setBulletinID("ID");
    bulletin->setTitle(stop["title"].stringValue());
    if (stop["message"].isString())
        bulletin->setMessage(stop["message"].stringValue());
    bulletin->setSectionID(stop["bundleID"].stringValue());
    bulletin->setDefaultAction(POAction::actionWithLaunchBundleIDCallblock(stop["bundleID"].stringValue(), nullptr));
    auto banners = HTBulletinBannerController::sharedInstance();
    if (auto observer = banners->observer())
        banners->observerAddBulletinForFeed(*observer, bulletin, 2);
}

void HTBulletinTourRecipe::handleVolumeDecrease()
{
    loadTourFromPrefsIfNecessary();
    currentStop_ = tour_ && !tour_->empty() ? static_cast<std::uint32_t>((currentStop_ + 1) % tour_->size()) : 0;
}
