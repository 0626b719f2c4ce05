/*
 * Connects audio to the engine's two registries, so that scene files can create sources and name
 * clips by path.
 */
#include "engine/audio/AudioTypes.h"

#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void RegisterAudioTypes() {
    Resources::RegisterLoader(AssetKind<AudioClip>::kName, [](const std::string& path) {
        // The loader hands back an untyped pointer; the cast shares ownership, so the clip is
        // still destroyed as an AudioClip, and a null result stays null.
        return std::static_pointer_cast<void>(SoundSynth::LoadAsset(path));
    });
    TypeRegistry::Register<AudioSource>("AudioSource", [](TypeBuilder<AudioSource>& t) {
        t.Field("clip", &AudioSource::clip)
            .Field("loop", &AudioSource::loop)
            .Field("volume", &AudioSource::volume)
            .Field("pitch", &AudioSource::pitch)
            .Field("mute", &AudioSource::mute)
            .Field("spatialBlend", &AudioSource::spatialBlend)
            .Field("playOnAwake", &AudioSource::playOnAwake);
    });
}

}  // namespace engine
