// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/ui/UnlockRenderModel.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void UnlockRenderModel::Awake() {}
void UnlockRenderModel::CreateModel(int id) {}
void UnlockRenderModel::Clear() {}
int UnlockRenderModel::currentId = -1;
