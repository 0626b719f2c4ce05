#pragma once
// The one-line toast: TipMgr::Instance().ShowTip(text) from anywhere in the interface.
#include <string>

#include "engine/core/Object.h"

class TipItem;

class TipMgr {
  public:
    static TipMgr& Instance();

    static std::string content;
    // Found once as the interface controller's child "Tips" and kept.
    static engine::Ref<TipItem> tipItem;

    // Stores the text and shows the tip; a tip already on screen is not restarted.
    void ShowTip(const std::string& content);
};
