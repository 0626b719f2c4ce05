#pragma once
// The cross-promotion and rating paths that code outside those panels finds by name, written
// once: the bot closes the rating prompt by them, tests and scenario runs drive them, and the
// canvas test checks each one against the shipped prefab or game scene. The rating prompt is an
// object of its own at the scene root ("RateCanvas"), so its paths start there; the Games button
// is under the game canvas (see UiPaths::Full).
#include <array>

namespace PromoPaths {

// ---- the rating prompt and its feedback form (prefabs/ui/RateCanvas)
inline constexpr const char* kRateCanvas = "RateCanvas";
inline constexpr const char* kRateTitle = "RateCanvas/BackgroundPanel/Title/text";
inline constexpr const char* kRateClose = "RateCanvas/BackgroundPanel/CloseButton";
inline constexpr const char* kRateLike = "RateCanvas/BackgroundPanel/RatePanel/LikeButton";
inline constexpr const char* kRateDislike = "RateCanvas/BackgroundPanel/RatePanel/DisLikeButton";
inline constexpr const char* kRateSend = "RateCanvas/BackgroundPanel/Suggestion/SendButton";

inline constexpr std::array kRateAll = {kRateCanvas, kRateTitle,   kRateClose,
                                        kRateLike,   kRateDislike, kRateSend};

// ---- the home screen's button that opens the list of recommended games (under the canvas)
inline constexpr const char* kGamesButton = "startPanel/GameCenterBar/GameCenterButton";

}  // namespace PromoPaths
