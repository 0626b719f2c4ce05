/*
 * Makes the shop and stage components known to the type registry and points ShopHooks at
 * ShopPanel, so it has to run before code that relies on either.
 */
#include "game/shop/ShopTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/shop/PageView.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopModelRotate.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRenderModels.h"
#include "game/shop/StagePanel.h"
#include "game/ui/ShopHooks.h"

using engine::TypeBuilder;
using engine::TypeRegistry;

void RegisterShopTypes() {
    // The panels find their parts by name under their own objects.
    TypeRegistry::Register<ShopPanel>("ShopPanel");
    TypeRegistry::Register<ShopItem>("ShopItem");
    TypeRegistry::Register<ShopRenderModels>(
        "ShopRenderModels",
        [](TypeBuilder<ShopRenderModels>& t) { t.Field("space", &ShopRenderModels::space); });
    TypeRegistry::Register<ShopModelRotate>("ShopModelRotate", [](TypeBuilder<ShopModelRotate>& t) {
        t.Field("speed", &ShopModelRotate::speed);
    });
    TypeRegistry::Register<StagePanel>("StagePanel");
    TypeRegistry::Register<PageView>("PageView", [](TypeBuilder<PageView>& t) {
        t.Field("content", &PageView::content)
            .Field("toggleList", &PageView::toggleList)
            .Field("sensitivity", &PageView::sensitivity)
            .Field("smooting", &PageView::smooting);
    });

    // The first three hooks call static functions and need no panel object, so a finished level
    // can raise dots before the shop is opened.
    ShopHooks& hooks = ShopHooks::Get();
    hooks.addUnlockUavItemReddot = [](int maxLevel) {
        ShopPanel::AddUnlockUavItemReddot(maxLevel);
    };
    hooks.refreshStarEnoughReddot = [] { ShopPanel::RefreshStarEnoughReddot(); };
    hooks.hasReddot = [] { return ShopPanel::GetHasReddot(); };
    // This one acts on the panel itself, so without an instance the call does nothing.
    hooks.onWatchAdsCallback = [] {
        if (ShopPanel* panel = ShopPanel::Instance()) panel->OnWatchAdsCallback();
    };
}
