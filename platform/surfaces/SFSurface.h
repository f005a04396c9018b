#pragma once

#include "foundation/FNObject.h"

#include <cstdint>
#include <memory>

class GXImage;
class MPPort;
class MPSendRight;

// A block of pixels one process draws in and hands another by a port, so the pixels cross without
// being encoded. Rows of native-endian premultiplied ARGB words, width × 4 bytes each. The surface
// lives while its creator keeps it; a port right names it only while it does.
class SFSurface : public FNObject {
public:
    // Larger surfaces are refused: a side this long is past any screen.
    static constexpr int kMaximumSide = 8192;

    // A cleared surface, or nothing for a side below 1 or above the bound.
    static std::shared_ptr<SFSurface> surfaceWithPixelSize(int pixelWidth, int pixelHeight);
    // Only the factory makes surfaces, so every one is bounded and can be looked up.
    struct Bounded {
        explicit Bounded() = default;
    };
    SFSurface(Bounded, int pixelWidth, int pixelHeight);
    ~SFSurface() override;

    int pixelWidth() const { return pixelWidth_; }
    int pixelHeight() const { return pixelHeight_; }
    // An image over the surface's own pixels, for its creator to draw in.
    std::shared_ptr<GXImage> drawingImage() const;
    // A copy of the pixels as they are now, at the scale; later drawing does not change it.
    std::shared_ptr<GXImage> copyImageWithScale(double scale) const;

    // A send right naming the surface, to put in a message.
    std::shared_ptr<MPSendRight> createMachPort() const;
    // The surface a received right names; nothing for a right to any other port, a dead one or none.
    static std::shared_ptr<SFSurface> lookupFromMachPort(const std::shared_ptr<MPSendRight>& right);

    std::string description() const override;

private:
    const int pixelWidth_;
    const int pixelHeight_;
    std::shared_ptr<std::uint8_t> pixels_;
    std::shared_ptr<MPPort> port_;
};
