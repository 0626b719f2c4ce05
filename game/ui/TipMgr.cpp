// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/TipMgr.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
TipMgr& TipMgr::Instance() {
    static TipMgr m;
    return m;
}
void TipMgr::ShowTip(const std::string& content) {}
std::string TipMgr::content;
engine::Ref<TipItem> TipMgr::tipItem;
