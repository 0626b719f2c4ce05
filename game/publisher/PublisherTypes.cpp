/*
 * Ties the publisher's component classes to the names the engine's type registry knows them by.
 * Loom is registered by name alone, while RatePanelController also lists the members that its
 * template may fill in.
 */
#include "game/publisher/PublisherTypes.h"

#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Font.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiAssets.h"
#include "game/publisher/Loom.h"
#include "game/publisher/RatePanelController.h"

void RegisterPublisherTypes() {
    using engine::TypeBuilder;
    engine::TypeRegistry::Register<Halden::Library::Loom>("Loom");
    engine::TypeRegistry::Register<RatePanelController>(
        "RatePanelController", [](TypeBuilder<RatePanelController>& t) {
            using R = RatePanelController;
            // Each string is the registered name and is independent of the C++ identifier, so
            // changing one breaks data that uses it. Run-time state such as the slide and the
            // closing flag is left out, because Start and the handlers set it.
            t.Field("productID", &R::productID)
                .Field("PostUrlType", &R::PostUrlType)
                .Field("font", &R::font)
                .Field("RatePanel", &R::RatePanel)
                .Field("Suggestion", &R::Suggestion)
                .Field("SuggestionText", &R::SuggestionText)
                .Field("EmailText", &R::EmailText)
                .Field("CloseButton", &R::CloseButton)
                .Field("LikeButton", &R::LikeButton)
                .Field("DisLikeButton", &R::DisLikeButton)
                .Field("SendButton", &R::SendButton)
                .Field("BackgroundPanel", &R::BackgroundPanel);
        });
}
