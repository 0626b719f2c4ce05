// STUB: empty bodies so the tree links; replaced by the real implementation.
#include "game/battle/RotateCtrl.h"
#pragma GCC diagnostic ignored "-Wunused-parameter"
void RotateCtrl::Rotate(engine::Transform& transform, float deltaTime) {}
RotateCtrl::RotateCtrl(std::shared_ptr<const Script::Data::Config::AiConfig> config)
    : aiConfig(std::move(config)) {}
