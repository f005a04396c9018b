#include "stagehand/SHScene.h"

#include "foundation/FNProcessState.h"
#include "foundation/FNQueue.h"
#include "groundwork/GWDescriptionBuilder.h"
#include "stagehand/SHApplicationProcess.h"
#include "stagehand/SHDisplayManager.h"
#include "stagehand/SHSDisplay.h"
#include "stagehand/SHSceneClientSettings.h"
#include "stagehand/SHSceneContextHostManager.h"
#include "stagehand/SHSceneLayerManager.h"
#include "stagehand/SHSceneSnapshot.h"
#include "stagehand/SHSceneSnapshotContext.h"
#include "stagehand/SHSceneSettings.h"
#include "stagehand/SHSimulatedClientPicture.h"
#include "stagehand/SHWindowContextManager.h"
#include "tessera/TZBitmap.h"
#include "toolkit/PWWindow.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>

// A picture is made of the same layers again and again (each swap between two applications takes
// one of each): while a scene's last one is still held, the same layers in the same places at the
// same frame and scale give it back instead of drawing it anew. Pictures are never drawn into once
// made. The two latest pictures of all scenes are held, so a swap between two finds both; the
// others go with whoever shows them.
namespace {

struct LatestSnapshots {
    std::mutex mutex;
    std::shared_ptr<TZBitmap> held[2];
    std::size_t next = 0;
};

void holdLatestSnapshot(std::shared_ptr<TZBitmap> surface)
{
    static FNProcessWide<LatestSnapshots> shared;
    LatestSnapshots& latest = *shared.get();
    std::lock_guard lock(latest.mutex);
    latest.held[latest.next++ % 2] = std::move(surface);
}

// Pictures are screen-sized and one is made at every suspend: the storage of one let go is kept
// for the next of its size instead of being freed, so that the next neither faults in and zeroes
// fresh pages nor has them cleared again. One is kept, so at most one picture's worth is idle.
struct IdleSnapshotStorage {
    std::mutex mutex;
    std::size_t bytes = 0;
    std::unique_ptr<std::uint8_t[]> storage;
};

std::shared_ptr<IdleSnapshotStorage> idleSnapshotStorage()
{
    static FNProcessWide<IdleSnapshotStorage> shared;
    return shared.get();
}

// A bitmap on kept storage of its size when there is one, on new storage otherwise; its storage is
// kept again when the bitmap goes. Cleared only when asked: a caller that writes every pixel
// leaves it as it comes.
std::shared_ptr<TZBitmap> createSnapshotSurface(std::size_t width, std::size_t height, bool cleared)
{
    if (width == 0 || height == 0 || width > TZBitmap::kMaximumSide || height > TZBitmap::kMaximumSide)
        return nullptr;
    const std::size_t bytes = TZBitmap::bytesNeeded(width, height);
    auto idle = idleSnapshotStorage();
    std::unique_ptr<std::uint8_t[]> pixels;
    {
        std::lock_guard lock(idle->mutex);
        if (idle->storage && idle->bytes == bytes)
            pixels = std::move(idle->storage);
    }
    if (pixels) {
        if (cleared)
            std::memset(pixels.get(), 0, bytes);
    } else {
        pixels.reset(cleared ? new (std::nothrow) std::uint8_t[bytes]() : new (std::nothrow) std::uint8_t[bytes]);
        if (!pixels)
            return nullptr;
    }
    std::weak_ptr<IdleSnapshotStorage> keeper = idle;
    std::shared_ptr<std::uint8_t> storage(pixels.release(), [keeper, bytes](std::uint8_t* released) {
        std::unique_ptr<std::uint8_t[]> owned(released);
        if (auto idle = keeper.lock()) {
            std::lock_guard lock(idle->mutex);
            // The latest let go is kept: it is the size the screen has now.
            std::swap(idle->storage, owned);
            idle->bytes = bytes;
        }
    });
    return TZBitmap::createWithStorage(width, height, std::move(storage));
}

} // namespace

struct SHScene::SnapshotMemo {
    struct Piece {
        std::weak_ptr<TZBitmap> contents;
        FNRect frame;
    };
    std::mutex mutex;
    std::vector<Piece> pieces;
    FNRect frame;
    double scale = 0;
    bool opaque = false;
    std::weak_ptr<TZBitmap> surface;
};

SHScene::SHScene(std::string identifier, std::shared_ptr<SHSceneSettings> settings)
    : SHScene(std::move(identifier), SHDisplayManager::mainDisplay(), nullptr, std::move(settings))
{
}

SHScene::SHScene(std::string identifier, std::shared_ptr<SHSDisplay> display,
                 std::shared_ptr<SHApplicationProcess> clientProcess, std::shared_ptr<SHSceneSettings> settings)
    : identifier_(std::move(identifier)), display_(display ? std::move(display) : SHDisplayManager::mainDisplay()),
      clientProcess_(std::move(clientProcess)),
      settings_(settings ? settings->copy() : std::make_shared<SHSceneSettings>()),
      clientSettings_(std::make_shared<SHSceneClientSettings>()),
      contextManager_(std::make_shared<SHWindowContextManager>()),
      contextHostManager_(std::make_shared<SHSceneContextHostManager>()),
      layerManager_(std::make_shared<SHSceneLayerManager>()), snapshotMemo_(std::make_shared<SnapshotMemo>())
{
}

std::shared_ptr<SHSceneSnapshot> SHScene::createSnapshotWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const
{
    auto maker = snapshotMakerWithContext(context);
    if (!maker)
        return nullptr;
    return std::make_shared<SHSceneSnapshot>(context, std::move(maker));
}

std::function<std::shared_ptr<SHSceneSnapshot>()>
SHScene::snapshotMakerWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const
{
    if (!valid_ || !context || context->frame().isEmpty() || !(context->scale() > 0))
        return nullptr;
    // The layers as they stand now; only the pixels wait, and those a client draws when first
    // looked at are drawn then.
    struct Layer {
        std::shared_ptr<const SHSceneLayerContents> contents;
        FNRect frame;
    };
    std::vector<Layer> layers;
    for (const auto& layer : layerManager_->layers())
        if (layer->hasContents() && !context->layersToExclude().contains(layer))
            layers.push_back({layer->layerContents(), layer->frame()});
    return [context, layers = std::move(layers), memo = snapshotMemo_]() -> std::shared_ptr<SHSceneSnapshot> {
        struct Piece {
            std::shared_ptr<TZBitmap> contents;
            FNRect frame;
        };
        std::vector<Piece> pieces;
        pieces.reserve(layers.size());
        for (const Layer& layer : layers)
            if (auto bitmap = layer.contents->bitmap())
                pieces.push_back({std::move(bitmap), layer.frame});
        const FNRect& frame = context->frame();
        const double scale = context->scale();
        // Read once: the picture is known opaque only as it was drawn.
        const bool opaque = context->isOpaque();
        const auto placed = [&](const FNRect& at) {
            return FNRect::make((at.origin.x - frame.origin.x) * scale, (at.origin.y - frame.origin.y) * scale,
                                at.size.width * scale, at.size.height * scale);
        };
        // The last picture when only some layers' pixels changed since: those layers' pixels are
        // drawn again over a copy of it (a status bar band's minute), the rest is kept.
        std::shared_ptr<TZBitmap> last;
        std::optional<FNRect> changed;
        {
            std::lock_guard lock(memo->mutex);
            auto held = memo->surface.lock();
            if (held && memo->frame == frame && memo->scale == scale && memo->opaque == opaque &&
                memo->pieces.size() == pieces.size()) {
                bool moved = false;
                for (std::size_t index = 0; index < pieces.size() && !moved; ++index) {
                    const auto& was = memo->pieces[index];
                    moved = was.frame != pieces[index].frame;
                    if (!moved && was.contents.lock() != pieces[index].contents) {
                        const FNRect at = placed(pieces[index].frame);
                        const double x0 = std::floor(at.minX()), y0 = std::floor(at.minY());
                        const double x1 = std::ceil(at.maxX()), y1 = std::ceil(at.maxY());
                        if (!changed)
                            changed = FNRect::make(x0, y0, x1 - x0, y1 - y0);
                        else {
                            const double left = std::min(changed->minX(), x0), top = std::min(changed->minY(), y0);
                            changed = FNRect::make(left, top, std::max(changed->maxX(), x1) - left,
                                                   std::max(changed->maxY(), y1) - top);
                        }
                    }
                }
                if (!moved && !changed)
                    return std::make_shared<SHSceneSnapshot>(context, std::move(held), opaque);
                // Over black the changed pixels are drawn again from nothing.
                if (!moved && opaque)
                    last = std::move(held);
            }
        }
        std::shared_ptr<TZBitmap> surface;
        if (last) {
            surface = createSnapshotSurface(last->width(), last->height(), false);
            if (!surface)
                return nullptr;
            std::memcpy(surface->data(), last->data(), last->byteCount());
            surface->fillRect(*changed, 0x000000ff);
            for (const Piece& piece : pieces)
                surface->drawBitmapInRect(*piece.contents, placed(piece.frame), *changed);
        } else {
            auto pixels = [scale](double points) { return static_cast<std::size_t>(std::lround(points * scale)); };
            // Over black every pixel is written by the fill.
            surface = createSnapshotSurface(pixels(frame.size.width), pixels(frame.size.height), !opaque);
            if (!surface)
                return nullptr;
            // Over black the first picture is written with the fill, in one pass over the pixels.
            std::size_t drawn = 0;
            if (opaque && pieces.empty()) {
                surface->fillRect(FNRect{{0, 0}, {double(surface->width()), double(surface->height())}}, 0x000000ff);
            } else if (opaque) {
                surface->drawBitmapOverBlackInRect(*pieces.front().contents, placed(pieces.front().frame));
                drawn = 1;
            }
            for (std::size_t index = drawn; index < pieces.size(); ++index)
                surface->drawBitmapInRect(*pieces[index].contents, placed(pieces[index].frame));
        }
        std::lock_guard lock(memo->mutex);
        memo->pieces.clear();
        for (const Piece& piece : pieces)
            memo->pieces.push_back({piece.contents, piece.frame});
        memo->frame = frame;
        memo->scale = scale;
        memo->opaque = opaque;
        memo->surface = surface;
        holdLatestSnapshot(surface);
        return std::make_shared<SHSceneSnapshot>(context, std::move(surface), opaque);
    };
}

std::string SHScene::description() const
{
    auto builder = GWDescriptionBuilder::builderWithObject(this);
    builder->appendString(identifier_, "identifier");
    builder->appendUnsignedInteger(display_->displayID(), "display");
    if (clientProcess_)
        builder->appendInt(clientProcess_->pid(), "client");
    builder->appendBoolIfYes(!valid_, "invalid");
    return builder->build();
}

void SHScene::sendTouchToClient(TouchPhase phase, const void* finger, FNPoint point)
{
    if (!valid_ || !clientStatusBar_)
        return;
    // The frame is in the display's fixed space; the client sees the point in its interface's.
    const FNSize size = settings_->frame().size;
    const int orientation = settings_->interfaceOrientation();
    const FNPoint inInterface =
        orientation >= 1 && orientation <= 4 ? PWWindowConvertPointFromOrientationToOrientation(point, 1, orientation, size) : point;
    using Phase = SHSimulatedClientStatusBar::FingerPhase;
    static constexpr Phase kPhases[] = {Phase::Began, Phase::Moved, Phase::Ended, Phase::Cancelled};
    auto bar = clientStatusBar_;
    bar->fingerForClient(kPhases[static_cast<int>(phase)], finger, inInterface);
}

void SHScene::sendActions(const std::vector<std::shared_ptr<PWAction>>& actions)
{
    if (!valid_)
        return;
    receivedActions_.insert(receivedActions_.end(), actions.begin(), actions.end());
    if (clientActionHandler_)
        FNQueue::main()->async([handler = clientActionHandler_, actions] { handler(actions); });
}
