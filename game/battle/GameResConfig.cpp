/*
 * Reads the game's asset lists from a JSON text into a GameResConfig. Lists() pairs each list name
 * with a reader bound to the matching member, and ReadLists first rejects unknown names and then
 * runs every reader. Faults inside the lists travel as ListError up to FromJsonText, which puts
 * the file name in front and returns a failed result. Load adds the reading of the text and the
 * logging, and the installed loader turns a failure into null.
 */
#include "game/battle/GameResConfig.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/assets/PrefabLibrary.h"
#include "engine/core/JsonText.h"
#include "engine/core/Log.h"

namespace {

using Json = nlohmann::json;

// A fault in the file, already phrased with its list and index.
class ListError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

std::string Place(const std::string& list, size_t index) {
    return "list \"" + list + "\" index " + std::to_string(index);
}

// The entry's path, or "" for a gap.
std::string EntryPath(const Json& e, const std::string& list, size_t index) {
    // A null entry is a deliberate gap, and an empty string ends up treated the same way; any
    // other non-string is a fault.
    if (e.is_null()) return "";
    if (!e.is_string()) throw ListError(Place(list, index) + ": expected an asset path");
    return e.get<std::string>();
}

void RequireAsset(const std::string& kind, const std::string& path, const std::string& list,
                  size_t index) {
    // Checked before the typed load so that a missing asset is reported with its list and index
    // instead of becoming an empty entry.
    if (!engine::Resources::LoadKind(kind, path))
        throw ListError(Place(list, index) + ": no " + kind + " asset \"" + path + "\"");
}

using ListReader = std::function<void(GameResConfig&, const Json&, const std::string& list)>;

template <class T>
ListReader Assets(std::vector<std::shared_ptr<T>> GameResConfig::*member) {
    // The member pointer is captured, so one template serves lists of different asset types under
    // a single reader signature.
    return [member](GameResConfig& c, const Json& j, const std::string& list) {
        std::vector<std::shared_ptr<T>> out;
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string path = EntryPath(j[i], list, i);
            if (path.empty()) {
                // A gap still takes its place. Dropping it would shift the later entries, and game
                // code picks assets by index.
                out.emplace_back();
                continue;
            }
            RequireAsset(engine::AssetKind<T>::kName, path, list, i);
            out.push_back(engine::Resources::Load<T>(path));
        }
        // Assigned only once the whole list has been read, so a fault halfway leaves the member
        // untouched.
        c.*member = std::move(out);
    };
}

struct ListSpec {
    const char* name;
    ListReader read;
};

const std::vector<ListSpec>& Lists() {
    // A new list needs a row here as well as its member: without the row its name is rejected as
    // unknown.
    static const std::vector<ListSpec> lists = {
        {"scences", Assets(&GameResConfig::scences)},
        {"towerSamples", Assets(&GameResConfig::towerSamples)},
        {"towerTops", Assets(&GameResConfig::towerTops)},
        {"towerMats", Assets(&GameResConfig::towerMats)},
        {"towerStateMesh", Assets(&GameResConfig::towerStateMesh)},
        {"HitEffect", Assets(&GameResConfig::HitEffect)},
        {"sounds", Assets(&GameResConfig::sounds)},
        {"cannoons", Assets(&GameResConfig::cannoons)},
        {"bulletSamples", Assets(&GameResConfig::bulletSamples)},
        {"itemIcons", Assets(&GameResConfig::itemIcons)},
        {"itemIconShadows", Assets(&GameResConfig::itemIconShadows)},
        {"sheildModels", Assets(&GameResConfig::sheildModels)},
        {"skyboxMats", Assets(&GameResConfig::skyboxMats)},
    };
    return lists;
}

bool IsKnownList(const std::string& key) {
    for (const ListSpec& l : Lists())
        if (key == l.name) return true;
    return false;
}

void ReadLists(GameResConfig& c, const Json& root) {
    // Must come first, since the loops below treat root as an object with named members.
    if (!root.is_object()) throw ListError("expected an object of lists");
    // Keys starting with "_" are notes; any other unknown key is most likely a misspelt list.
    for (const auto& [key, value] : root.items())
        if (key.empty() || key[0] != '_') {
            if (!IsKnownList(key)) throw ListError("unknown list \"" + key + "\"");
        }
    for (const ListSpec& l : Lists()) {
        auto it = root.find(l.name);
        // Every list has to be present, even if it is an empty array, so a forgotten one is found
        // at load time.
        if (it == root.end()) throw ListError(std::string("list \"") + l.name + "\" is missing");
        if (!it->is_array())
            throw ListError(std::string("list \"") + l.name +
                            "\": expected an array of asset paths");
        l.read(c, *it, l.name);
    }
}

}  // namespace

engine::LoadResult<std::shared_ptr<GameResConfig>> GameResConfig::FromJsonText(
    const std::string& text, const std::string& file) {
    using Result = engine::LoadResult<std::shared_ptr<GameResConfig>>;
    Json root;
    std::string error;
    // Comments are allowed because the file is written by hand.
    if (!engine::JsonText::Parse(text, root, error, {.allowComments = true}))
        return Result::Failure(file + ": " + error);
    auto config = std::make_shared<GameResConfig>();
    try {
        // A fault drops the partly filled config, so callers get either all lists or none.
        ReadLists(*config, root);
    } catch (const ListError& e) {
        return Result::Failure(file + ": " + e.what());
    }
    return Result::Success(std::move(config));
}

engine::LoadResult<std::shared_ptr<GameResConfig>> GameResConfig::Load(const std::string& path) {
    using Result = engine::LoadResult<std::shared_ptr<GameResConfig>>;
    Result result = [&] {
        const std::optional<std::string> text = engine::Resources::LoadText(path);
        if (!text) return Result::Failure("no resource configuration \"" + path + "\"");
        // The path in messages gets the ending only if it lacks it: "data/res" becomes
        // "assets/data/res.json", while "data/res.json" keeps its single ending.
        return FromJsonText(*text, "assets/" + path + (path.ends_with(".json") ? "" : ".json"));
    }();
    // Logged here for both kinds of failure, unreadable text and faulty content, so the loader
    // below need not log again.
    if (!result) engine::Debug::LogError(result.error());
    return result;
}

void InstallGameResConfigLoader() {
    // Has to run before a GameResConfig is requested through Resources, which finds the loader by
    // its asset kind.
    engine::Resources::RegisterLoader(engine::AssetKind<GameResConfig>::kName,
                                      [](const std::string& path) -> std::shared_ptr<void> {
                                          auto result = GameResConfig::Load(path);
                                          if (!result) return nullptr;
                                          return result.value();
                                      });
}
