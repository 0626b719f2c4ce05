#include "game/setup/GameSetup.h"

#include "engine/setup/EngineSetup.h"
#include "game/battle/BattleTypes.h"
#include "game/data/CloudDataInstall.h"
#include "game/framework/CloudDataReader.h"
#include "game/framework/FrameworkTypes.h"
#include "game/promo/PromoTypes.h"
#include "game/publisher/PublisherTypes.h"
#include "game/publisher/TarnwickSDK.h"
#include "game/replay/BattleRecorder.h"
#include "game/shop/ShopTypes.h"
#include "game/ui/GameUiTypes.h"
#include "plugins/ads/AdsStandInTypes.h"
#include "plugins/android/AndroidFramework.h"
#include "plugins/publisher/PublisherStandIns.h"

void SetupGame() {
    engine::SetupEngine();
    plugins::RegisterAndroidFrameworkStandIns();
    plugins::RegisterPublisherStandIns();
    plugins::RegisterAdsStandInTypes();
    RegisterFrameworkTypes();
    RegisterPublisherTypes();
    RegisterPromoTypes();
    RegisterBattleTypes();
    RegisterGameUiTypes();
    RegisterShopTypes();
    // The remote settings come through the publisher's SDK, with the packaged copy behind them.
    Script::Data::CloudDataReader::SetContentSource(
        [](const std::string& file) { return TarnwickSDK::GetCloudFileContent(file); });
    // The content source is set before this call, so the reader already has the SDK to draw on by
    // the time it is installed.
    Script::Data::InstallCloudDataReader();
    replay::BattleRecorder::Install();
}
