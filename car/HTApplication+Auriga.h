#pragma once

#include <memory>

class HTApplication;
class HTAurigaScreenController;

// What an application hears of its own car animations: the car's transactions tell it when its
// activation or deactivation on a car screen animates. The first three only leave a log line; once
// a deactivation on a car that still has its screen has animated, the car scene's pictures of a
// deactivated application are stale and are flushed.
void ht_willAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                      const std::shared_ptr<HTAurigaScreenController>& controller);
void ht_didAnimateActivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                     const std::shared_ptr<HTAurigaScreenController>& controller);
void ht_willAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                        const std::shared_ptr<HTAurigaScreenController>& controller);
void ht_didAnimateDeactivationOnAurigaScreenController(const std::shared_ptr<HTApplication>& application,
                                                       const std::shared_ptr<HTAurigaScreenController>& controller);
