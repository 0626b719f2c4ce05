#pragma once
// Registers the interface's component types and their settable fields with TypeRegistry
// (scene files set them by name; enumerations as integers, colours as colours, sprites and
// textures by asset path), and a "font" asset loader unless one is registered.
namespace engine {

void RegisterUiTypes();

}  // namespace engine
