#pragma once
// Registers the cross-promotion components with the engine's type registry.
void RegisterPromoTypes();
