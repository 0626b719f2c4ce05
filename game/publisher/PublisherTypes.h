#pragma once
// Registers the component types of the publisher bridge (the main-thread queue "Loom") with the
// engine's TypeRegistry, so scenes can name them.
void RegisterPublisherTypes();
