#pragma once

#include "foundation/FNObject.h"

// Where handlers of modal bulletin alerts register, for the user agent's modal alerts. No
// handler registers yet, so it holds nothing.
class HTBulletinAlertHandlerRegistry : public FNObject {};
