#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>
#include <optional>

class GXImage;
class LYLayer;

// The layer contexts other processes draw into, by identifier: what each shows now. A process
// publishes its picture under a new identifier and updates it; the compositor reads it. Any thread.
class LYRemoteContextRegistry {
public:
    // A new identifier (never 0) showing the picture.
    static std::uint32_t createContextWithContents(std::shared_ptr<GXImage> contents);
    // False for an unknown identifier.
    static bool setContentsForContextId(std::uint32_t contextId, std::shared_ptr<GXImage> contents);
    static void destroyContext(std::uint32_t contextId);
    // Nothing for 0 or an unknown identifier.
    static std::shared_ptr<GXImage> contentsForContextId(std::uint32_t contextId);
};

// Shows another process's layer context in a layer of ours, by the context's identifier (0 shows
// nothing). What the context drew reaches the layer when the identifier is set and at each
// synchronised transaction. Main thread only.
class LYLayerHost : public FNObject {
public:
    explicit LYLayerHost(std::shared_ptr<LYLayer> layer);
    ~LYLayerHost() override;

    const std::shared_ptr<LYLayer>& layer() const { return layer_; }
    std::uint32_t contextId() const { return contextId_; }
    void setContextId(std::uint32_t contextId);

    // Commits the open transaction, then brings every live host up to date with its context.
    static void flushAndSynchronizeTransaction();

private:
    void update();

    const std::shared_ptr<LYLayer> layer_;
    std::uint32_t contextId_ = 0;
};
