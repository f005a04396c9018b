/*
 * Takes the snapshot between a push and a pop of a transient portrait orientation, paired by one
 * reason string.
 */
#include "layout/PWScreen+HTSnapshotExtensions.h"

#include "core/Hearth.h"
#include "toolkit/PWScreen.h"
#include "toolkit/PWViewRendering.h"

namespace {

constexpr const char* kHTPortraitFramedSnapshotReason = "HTPortraitFramedSnapshot";

} // namespace

std::shared_ptr<PWView> PWScreen_ht_snapshotViewImmediatelyFramedForPortrait(const std::shared_ptr<PWScreen>& screen)
{
    auto shell = Hearth::sharedApplicationIfExists();
    // Without a shell there is no override, and the snapshot is still taken.
    if (shell)
        shell->pushTransientActiveInterfaceOrientationForReason(1, kHTPortraitFramedSnapshotReason);
    auto view = PWScreenSnapshotView(screen, false);
    if (shell)
        shell->popTransientActiveInterfaceOrientationForReason(kHTPortraitFramedSnapshotReason);
    return view;
}
