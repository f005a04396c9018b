#include "stagehand/SHScene.h"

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
#include "stagehand/SHWindowContextManager.h"
#include "tessera/TZBitmap.h"

#include <cmath>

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
      layerManager_(std::make_shared<SHSceneLayerManager>())
{
}

std::shared_ptr<SHSceneSnapshot> SHScene::createSnapshotWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const
{
    const auto maker = snapshotMakerWithContext(context);
    return maker ? maker() : nullptr;
}

std::function<std::shared_ptr<SHSceneSnapshot>()>
SHScene::snapshotMakerWithContext(const std::shared_ptr<SHSceneSnapshotContext>& context) const
{
    if (!valid_ || !context || context->frame().isEmpty() || !(context->scale() > 0))
        return nullptr;
    // The layers as they stand now; only the pixels wait.
    struct Piece {
        std::shared_ptr<TZBitmap> contents;
        FNRect frame;
    };
    std::vector<Piece> pieces;
    for (const auto& layer : layerManager_->layers())
        if (layer->contents() && !context->layersToExclude().contains(layer))
            pieces.push_back({layer->contents(), layer->frame()});
    return [context, pieces = std::move(pieces)]() -> std::shared_ptr<SHSceneSnapshot> {
        const FNRect& frame = context->frame();
        const double scale = context->scale();
        auto pixels = [scale](double points) { return static_cast<std::size_t>(std::lround(points * scale)); };
        auto surface = TZBitmap::create(pixels(frame.size.width), pixels(frame.size.height));
        if (!surface)
            return nullptr;
        if (context->isOpaque())
            surface->fillRect(FNRect{{0, 0}, {double(surface->width()), double(surface->height())}}, 0x000000ff);
        for (const Piece& piece : pieces) {
            const FNRect& at = piece.frame;
            surface->drawBitmapInRect(*piece.contents,
                                      FNRect::make((at.origin.x - frame.origin.x) * scale, (at.origin.y - frame.origin.y) * scale,
                                                   at.size.width * scale, at.size.height * scale));
        }
        return std::make_shared<SHSceneSnapshot>(context, std::move(surface));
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

void SHScene::sendActions(const std::vector<std::shared_ptr<PWAction>>& actions)
{
    if (valid_)
        receivedActions_.insert(receivedActions_.end(), actions.begin(), actions.end());
}
