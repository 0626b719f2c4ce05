#pragma once
// The slow turn of a model in the shop's carousel (30 degrees a second about its up axis).
#include "game/ui/ModelSpin.h"

class ShopModelRotate : public engine::ComponentOf<ShopModelRotate, ModelSpin> {};
