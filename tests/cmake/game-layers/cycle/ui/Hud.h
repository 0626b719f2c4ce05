#pragma once
#include "game/battle/Tower.h"
