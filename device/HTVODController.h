#pragma once

#include "foundation/FNObject.h"

#include <memory>
#include <optional>

// Keeps the music application, which looks after rented videos' rental periods, running in the
// background whenever the device holds rentals: checked once when made and again at every rental
// the media store announces. Main thread.
class HTVODController : public FNObject {
public:
    static std::shared_ptr<HTVODController> sharedInstance();
    HTVODController();
    ~HTVODController() override;

    // The rentals list the media store keeps.
    static std::string rentalsPath();

private:
    static void _launchTunixIfNecessary();

    std::optional<int> rentalAddedToken_;
};
