#pragma once

#include "foundation/FNGeometry.h"

#include <memory>

class PWStatusBar;
class PWStatusBarStateProvider;

// A status bar fed by an in-process state provider instead of the status-bar server: it starts
// from the provider's record, draws each record the provider posts, and ignores the server's posts
// (a second screen's bar keeps its own record). Without a provider the bar follows the server.
std::shared_ptr<PWStatusBar> PWStatusBarMakeWithInProcessStateProvider(const FNRect& frame,
                                                                        const std::shared_ptr<PWStatusBarStateProvider>& provider);
