#pragma once
// Registers the shop's and the stage list's component types, and puts the shop behind the hooks
// through which the interface controller and the home panels reach it.

void RegisterShopTypes();
