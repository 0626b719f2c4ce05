// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/TipItem.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void TipItem::Awake() {}
void TipItem::OnEnable() {}
