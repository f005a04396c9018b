/*
 * Steps the recognizer's state along with the touch callbacks and looks at neither the touches nor
 * the event it is handed.
 */
#include "notificationcenter/HTNotificationCenterTouchEater.h"

void HTNotificationCenterTouchEater::touchesBegan(const PWTouchSet&, const std::shared_ptr<PWEvent>&) { setState(State::Began); }

void HTNotificationCenterTouchEater::touchesEnded(const PWTouchSet&, const std::shared_ptr<PWEvent>&) { setState(State::Ended); }

void HTNotificationCenterTouchEater::touchesCancelled(const PWTouchSet&, const std::shared_ptr<PWEvent>&) { setState(State::Cancelled); }
