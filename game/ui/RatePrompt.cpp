/*
 * Opens the rating panel on one exact chapter: with ratePanelLevel 5, chapter 6 qualifies while 5
 * and 7 do not.
 */
#include "game/ui/RatePrompt.h"

#include "engine/prefs/PlayerPrefs.h"
#include "game/publisher/RatePanelController.h"

bool RatePrompt::OfferAtHomeScreen(int chapter, int ratePanelLevel) {
    if (chapter != ratePanelLevel + 1 || engine::PlayerPrefs::GetInt(kShownKey, 0) > 0)
        return false;
    RatePanelController::ShowPanel();
    engine::PlayerPrefs::SetInt(kShownKey, 1);
    return true;
}
