#pragma once
#include "game/data/Store.h"
