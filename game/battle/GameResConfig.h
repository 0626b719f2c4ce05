#pragma once
// The battle's numbered resource lists, read from a JSON asset (assets/GameResConfig.json) that
// maps every list to asset paths. Many indexes carry meaning across the battle and the interface
// (sounds[1] the rig's travel loop, towerTops[8] the chest, bulletSamples[12] and [13] the buff
// bullets...); see the file for the whole layout.
//
// Every list holds loaded assets; the object-template lists (scences, towerSamples, towerTops,
// HitEffect, cannoons, bulletSamples, sheildModels) hold prefab roots, which stay inactive and
// are copied into the scene with engine::Instantiate. Every path is checked on load.
// An entry "" (or null) is a gap: an index the game never reads; it loads as empty / null.
//
// Reached as an asset of kind "gamerescfg" (Resources::Load<GameResConfig>("GameResConfig"), or a
// std::shared_ptr<GameResConfig> field in a scene) once InstallGameResConfigLoader() has run, or
// directly through Load / FromJsonText, which report the fault.
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/LoadResult.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiAssets.h"

class GameResConfig {
  public:
    // Object templates: prefab asset roots, copied with engine::Instantiate.
    using Templates = std::vector<std::shared_ptr<engine::GameObject>>;

    static constexpr const char* kDefaultPath = "GameResConfig";

    Templates scences;       // environments; template n is entry n - 1
    Templates towerSamples;  // floor models: 0-19, 20-39 (even floors), 40-43 boss
    Templates towerTops;     // 0-5 ordinary, 6-7 boss, 8 the chest
    std::vector<std::shared_ptr<engine::Material>> towerMats;  // the last is the alternating colour
    std::vector<std::shared_ptr<engine::Mesh>>
        towerStateMesh;  // damaged floors, by TowerModelBroken
    Templates HitEffect;
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    Templates cannoons;       // gun and drone models, by an item's mode / shopModel
    Templates bulletSamples;  // by an item's bullet / skillEffect; 12 and 13 buffs
    std::vector<std::shared_ptr<engine::Sprite>> itemIcons;
    std::vector<std::shared_ptr<engine::Sprite>> itemIconShadows;
    Templates sheildModels;
    std::vector<std::shared_ptr<engine::Material>> skyboxMats;

    // Entry `index` of one of the lists, null when the index is outside it: the battle and the
    // interface index these lists with numbers from the configuration.
    template <class T>
    static std::shared_ptr<T> Entry(const std::vector<std::shared_ptr<T>>& list, int index) {
        return index >= 0 && index < static_cast<int>(list.size())
                   ? list[static_cast<size_t>(index)]
                   : nullptr;
    }

    // The asset at `path` ("GameResConfig" finds assets/GameResConfig.json). On a fault, one
    // message naming the file, the list and the index; it is also logged as an error.
    static engine::LoadResult<std::shared_ptr<GameResConfig>> Load(const std::string& path);
    // The same from JSON text; `file` only names the source in messages. Adds no log line of its
    // own (asset loaders may log theirs).
    static engine::LoadResult<std::shared_ptr<GameResConfig>> FromJsonText(const std::string& text,
                                                                           const std::string& file);
};

template <>
struct engine::AssetKind<GameResConfig> {
    static constexpr const char* kName = "gamerescfg";
};

// Registers the "gamerescfg" loader with Resources (it answers null and logs on a fault).
void InstallGameResConfigLoader();
