#pragma once
// Registers the cross-promotion components with the type registry, for scene files.
void RegisterPromoTypes();
