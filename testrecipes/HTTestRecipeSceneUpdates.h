#pragma once

#include "foundation/FNGeometry.h"
#include "foundation/FNObject.h"

#include <memory>
#include <string>
#include <vector>

class SHApplicationUpdateScenesTransaction;

// The scene updates a scene recipe runs past the workspace: each brings an application's scene
// (named by its bundle identifier) to a frame, level and orientation on the main display, not
// backgrounded. It keeps every update until it completes (nothing else keeps one running) and
// names the latest one still running.
class HTTestRecipeSceneUpdates : public FNObject {
public:
    void bringSceneToForeground(const std::string& bundleIdentifier, const FNRect& frame, double level, int orientation,
                                std::shared_ptr<FNObject> transitionContext = nullptr);
    // The scene with the identifier, if the scene manager has it, updated to backgrounded.
    static void sendSceneToBackground(const std::string& identifier);

    const std::shared_ptr<SHApplicationUpdateScenesTransaction>& currentTransaction() const { return currentTransaction_; }

private:
    std::shared_ptr<SHApplicationUpdateScenesTransaction> currentTransaction_;
    std::vector<std::shared_ptr<SHApplicationUpdateScenesTransaction>> runningTransactions_;
};
