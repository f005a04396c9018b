#pragma once

#include <memory>

class PWScreen;
class PWView;

// A snapshot view of the screen as it shows this moment (not waiting for screen updates), framed
// as if the interface were portrait whatever way it is turned now.
std::shared_ptr<PWView> PWScreen_ht_snapshotViewImmediatelyFramedForPortrait(const std::shared_ptr<PWScreen>& screen);
