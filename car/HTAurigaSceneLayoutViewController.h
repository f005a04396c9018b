#pragma once

#include "layout/HTSceneLayoutViewController.h"

#include <memory>

class HTAurigaSessionConfiguring;

// The scene layout of a car display: it lays out the car's elements (applications that run on
// the car, the now-playing screen) for the session's configuration.
class HTAurigaSceneLayoutViewController : public HTSceneLayoutViewController {
public:
    HTAurigaSceneLayoutViewController(std::shared_ptr<SHSDisplay> display, std::shared_ptr<HTAurigaSessionConfiguring> configuration);

    const std::shared_ptr<HTAurigaSessionConfiguring>& configuration() const { return configuration_; }

private:
    const std::shared_ptr<HTAurigaSessionConfiguring> configuration_;
};
