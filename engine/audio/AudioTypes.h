#pragma once
namespace engine {

// Registers AudioSource and its settable fields, and the loader of audio clips (kind
// "audioclip": "sounds/<name>" is synthesised from assets/sounds/<name>.json).
void RegisterAudioTypes();

}  // namespace engine
