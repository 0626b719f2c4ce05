#include "game/publisher/PublisherTypes.h"

#include "engine/core/TypeRegistry.h"
#include "game/publisher/Loom.h"

void RegisterPublisherTypes() { engine::TypeRegistry::Register<Halden::Library::Loom>("Loom"); }
