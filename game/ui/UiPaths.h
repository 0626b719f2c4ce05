/*
 * Names interface objects by slash-separated path, as compile-time constants grouped by the screen
 * they sit on. The constants also go into kAll, so a loop can visit them without naming each one.
 * They leave out the canvas itself: a lookup that starts at the canvas object takes them as they
 * are, and one that starts at the scene root goes through Full(). Each string is a literal of its
 * own, so renaming an object on the canvas means changing its constant and that of each object
 * beneath it.
 */
#pragma once
// The interface paths that code finds by name, written once: the controller finds its parts by
// them, the bot reads and clicks them, the test fixtures build and drive them, and the canvas
// test checks every one against the shipped canvas. Paths are under the canvas object
// ("Canvas"); Full() gives the path from the scene root.
#include <array>
#include <string>
#include <string_view>

namespace UiPaths {

// A string_view, unlike the paths below, because it is not a path under the canvas: it is the
// prefix that Full() puts in front of one. That also keeps it out of kAll.
inline constexpr std::string_view kCanvas = "Canvas";

// ---- screens and panels
inline constexpr const char* kStartPanel = "startPanel";
// Capitals are part of the object name, and the panels do not share one style: "battlePanel"
// stands beside "FinishPanel", and "upgradePanel" beside "UpgradePopup". Copy the spelling from
// the canvas rather than from a neighbouring line.
inline constexpr const char* kBattlePanel = "battlePanel";
inline constexpr const char* kFinishPanel = "FinishPanel";
inline constexpr const char* kFailPanel = "FailPanel";
inline constexpr const char* kRelivePanel = "relivePanel";
inline constexpr const char* kUpgradePanel = "upgradePanel";
inline constexpr const char* kChestPopup = "chestPopup";
inline constexpr const char* kShopPanel = "ShopPanel";
inline constexpr const char* kStagePanel = "StagePanel";
inline constexpr const char* kSettingPanel = "SettingPanel";
inline constexpr const char* kUpgradePopup = "UpgradePopup";
inline constexpr const char* kUnlockWeapon = "UnlockWeapon";
inline constexpr const char* kOfflinePanel = "offlinePanel";
inline constexpr const char* kEuropeAgree = "europeAgree";
// Not the same object as kUnlockWeapon, in spite of the close names; each has its own confirm
// button further down.
inline constexpr const char* kUnlockGun = "unlockGun";
inline constexpr const char* kLockInput = "lockInput";
inline constexpr const char* kTouchScreen = "touchScreen";
inline constexpr const char* kWarning = "Warning";

// ---- the counters at the top
inline constexpr const char* kDiamondAni = "DiamondAni";
// Repeats the text of kDiamondAni as its parent, so the two must change together.
inline constexpr const char* kDiamondFlyText = "DiamondAni/fly_text";
inline constexpr const char* kDiamondCount = "Panel/diamond/count";
inline constexpr const char* kStarCount = "Panel/star/count";

// ---- the home screen
inline constexpr const char* kSetButton = "startPanel/setBtn";
inline constexpr const char* kStageNumber = "startPanel/stage_num";
inline constexpr const char* kStageButton = "startPanel/stage";
inline constexpr const char* kHomeRankButton = "startPanel/rankBtn";
inline constexpr const char* kNoAdsButton = "startPanel/noAdBtn";

// ---- the battle HUD
inline constexpr const char* kLaserButton = "battlePanel/laserBtn";
// Sits inside kLaserButton, as does the progress path on the next line; both follow the button if
// it is moved or renamed.
inline constexpr const char* kLaserReady = "battlePanel/laserBtn/showx";
inline constexpr const char* kLaserProgress = "battlePanel/laserBtn/timeProgress";
inline constexpr const char* kSlowButton = "battlePanel/bulletTimeBtn";
inline constexpr const char* kHitCount = "battlePanel/hitShow";
inline constexpr const char* kBloodFront = "battlePanel/bloodBg/bloodPrc";
inline constexpr const char* kBloodBack = "battlePanel/bloodBg/ColorBg";
inline constexpr const char* kTowerTimeBar = "battlePanel/bloodBg/timeBg/time_progress";
inline constexpr const char* kTowerTimeText = "battlePanel/bloodBg/timeBg/time_text";
inline constexpr const char* kBloodNumber = "battlePanel/bloodBg/blood_num";
inline constexpr const char* kCountdownDigit = "battlePanel/time/time_text";

// ---- losing, reviving and winning
inline constexpr const char* kFailRankButton = "FailPanel/rankBtn";
inline constexpr const char* kRetryButton = "FailPanel/retryBtn";
inline constexpr const char* kGiveUpButton = "relivePanel/confirm";
// One character separates this path from kGiveUpButton, and the two buttons have opposite results.
inline constexpr const char* kVideoReviveButton = "relivePanel/confirm2";
inline constexpr const char* kReviveProgress = "relivePanel/progress_bg/progress";
inline constexpr const char* kReviveClockIcon = "relivePanel/progress_bg/icon";
inline constexpr const char* kReviveWreckIcon = "relivePanel/progress_bg/wreckIcon";
inline constexpr const char* kReviveCause = "relivePanel/cause";
inline constexpr const char* kWatchButton = "relivePanel/watch";
inline constexpr const char* kFinishConfirm = "FinishPanel/panel/confirm";
inline constexpr const char* kFinishTime = "FinishPanel/panel/time";

// ---- the upgrade and weapon panels the bot shops in, and what its shopping may leave open
inline constexpr const char* kUpgradeCell = "startPanel/AllShowPanel/canoonCell";
// UnlockAnnouncement has its own "rightBtns/..." strings, searched from the AllShowPanel
// component's object. They are not built from this constant and need the same change if the column
// is renamed.
inline constexpr const char* kWeaponColumn = "startPanel/AllShowPanel/rightBtns";
inline constexpr const char* kShopButton = "startPanel/AllShowPanel/shop";
// UserItemManageUI::HookScrollView looks for "Viewport" and then "Content" under the scroll view
// by literal name, so renaming either one affects that method too.
inline constexpr const char* kWeaponList = "upgradePanel/scroll/Viewport/Content";
inline constexpr const char* kWeaponPanelClose = "upgradePanel/CloseBtn";
inline constexpr const char* kUpgradePopupClose = "UpgradePopup/close_button";
inline constexpr const char* kSettingPanelClose = "SettingPanel/CloseBtn";
inline constexpr const char* kUnlockGunConfirm = "unlockGun/confirm";

// ---- notices the bot closes
inline constexpr const char* kUnlockWeaponConfirm = "UnlockWeapon/confirm";
inline constexpr const char* kOfflineConfirm = "offlinePanel/confirm";
inline constexpr const char* kChestPopupClose = "chestPopup/close_button";

// Kept by hand: a new constant has to be added here as well, since the compiler does not notice
// one left out and a loop over the array would pass it by. Size and element type are deduced from
// the list, which requires every entry to have the same type, const char*.
inline constexpr std::array kAll = {
    kStartPanel,        kBattlePanel,
    kFinishPanel,       kFailPanel,
    kRelivePanel,       kUpgradePanel,
    kChestPopup,        kShopPanel,
    kStagePanel,        kSettingPanel,
    kUpgradePopup,      kUnlockWeapon,
    kOfflinePanel,      kEuropeAgree,
    kUnlockGun,         kLockInput,
    kTouchScreen,       kWarning,
    kDiamondAni,        kDiamondFlyText,
    kDiamondCount,      kStarCount,
    kSetButton,         kStageNumber,
    kStageButton,       kHomeRankButton,
    kNoAdsButton,       kLaserButton,
    kLaserReady,        kLaserProgress,
    kSlowButton,        kHitCount,
    kBloodFront,        kBloodBack,
    kTowerTimeBar,      kTowerTimeText,
    kBloodNumber,       kCountdownDigit,
    kFailRankButton,    kRetryButton,
    kGiveUpButton,      kVideoReviveButton,
    kReviveProgress,    kReviveClockIcon,
    kReviveWreckIcon,   kReviveCause,
    kWatchButton,       kFinishConfirm,
    kFinishTime,        kUnlockWeaponConfirm,
    kOfflineConfirm,    kChestPopupClose,
    kUpgradeCell,       kWeaponColumn,
    kWeaponList,        kWeaponPanelClose,
    kUpgradePopupClose, kSettingPanelClose,
    kUnlockGunConfirm,  kShopButton,
};

// The path from the scene root: "Canvas/<path>".
inline std::string Full(std::string_view underCanvas) {
    // A string_view converts to std::string only explicitly, hence the constructor call.
    // Full(kSetButton) gives "Canvas/startPanel/setBtn"; an empty argument gives "Canvas/" with
    // the slash left at the end.
    std::string full(kCanvas);
    full += '/';
    full += underCanvas;
    return full;
}

}  // namespace UiPaths
