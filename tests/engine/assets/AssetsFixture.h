/*
 * Supplies component types whose fields cover the kinds of value an asset file can set, and a
 * fixture that loads such files from the test data folder. RegisterTestTypes ties the type and
 * field names used in the files to C++ members. Probe also writes its wake-up calls to the shared
 * Events list, which lets a test check what woke and in which order. AssetsTest redirects the
 * assets path, registers types and loaders and empties that list before each test, then puts the
 * old path back.
 */
#pragma once
// Small component types of the asset tests and a fixture that points the assets folder at the
// files under data/.
#include <memory>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/assets/AssetLoaders.h"
#include "engine/assets/ObjectPaths.h"
#include "engine/assets/PrefabLibrary.h"
#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/testing/Harness.h"

namespace assets_test {

using namespace engine;

// One list for the whole process, so entries outlive a test until SetUp clears them.
inline std::vector<std::string>& Events() {
    static std::vector<std::string> e;
    return e;
}

// Its entries in Events start with label, so label has to be filled in before Awake runs for the
// log to tell probes apart.
class Probe : public ComponentOf<Probe> {
  public:
    std::string label;
    int count = 0;
    float speed = 0;
    Color color;
    std::vector<int> numbers;
    Ref<GameObject> target;
    Ref<Probe> peer;
    Ref<Transform> anchor;
    std::shared_ptr<TextAsset> note;
    // Has the same C++ type as target, but is registered through PrefabField: a file names a
    // prefab here, whereas target names an object by its path.
    Ref<GameObject> spawn;
    std::vector<Ref<GameObject>> spawns;

    // What Awake could see.
    bool peerAtAwake = false;
    bool targetAtAwake = false;
    size_t rootsAtAwake = 0;

    // Records at wake time whether the references were already set and how many roots existed,
    // since looking after the load could not show that.
    void Awake() override {
        Events().push_back(label + ".Awake");
        peerAtAwake = static_cast<bool>(peer);
        targetAtAwake = static_cast<bool>(target);
        rootsAtAwake = Engine::Get().RootObjects().size();
    }
    void OnEnable() override { Events().push_back(label + ".OnEnable"); }
};

class Caption : public ComponentOf<Caption> {
  public:
    std::string text;
};

// Stands in for the interface's rect transform.
class TestRect : public ComponentOf<TestRect, Transform> {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
};

inline void RegisterTestTypes() {
    TypeRegistry::Register<Probe>("Probe", [](TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("count", &Probe::count)
            .Field("speed", &Probe::speed)
            .Field("color", &Probe::color)
            .Field("numbers", &Probe::numbers)
            .Field("target", &Probe::target)
            .Field("peer", &Probe::peer)
            .Field("anchor", &Probe::anchor)
            .Field("note", &Probe::note)
            .Property("spawn", PrefabField(&Probe::spawn))
            .Property("spawns", PrefabField(&Probe::spawns));
    });
    TypeRegistry::Register<Caption>(
        "Caption", [](TypeBuilder<Caption>& t) { t.Field("text", &Caption::text); });
    // Registered as "RectTransform", the name that files and error messages use, not the C++ name.
    TypeRegistry::Register<TestRect>("RectTransform", [](TypeBuilder<TestRect>& t) {
        t.Field("anchorMin", &TestRect::anchorMin)
            .Field("anchorMax", &TestRect::anchorMax)
            .Field("pivot", &TestRect::pivot)
            .Field("anchoredPosition", &TestRect::anchoredPosition)
            .Field("sizeDelta", &TestRect::sizeDelta);
    });
}

class AssetsTest : public test::EngineTest {
  protected:
    void SetUp() override {
        // Has to be read before the next line replaces the path, or TearDown would restore the
        // test folder.
        savedAssets_ = Application::assetsPath();
        Application::setAssetsPath(std::string(GAPSHOT_SOURCE_DIR) + "/tests/engine/assets/data");
        RegisterTestTypes();
        InstallAssetLoaders();
        Events().clear();
    }
    void TearDown() override { Application::setAssetsPath(savedAssets_); }

    // Scene objects by path, inactive ones included.
    static GameObject* At(const std::string& path) {
        return FindByPath(Engine::Get().RootObjects(), path);
    }
    static GameObject* Below(GameObject* root, const std::string& path) {
        // The path is relative to root, which must not be null. A path that leads nowhere gives
        // null.
        Transform* t = root->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    template <class T>
    static T* Get(GameObject* go) {
        // Lets a null object through as null, so a failed At or Below can be passed straight in.
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::vector<std::string> Errors() { return h.log().Texts(LogLevel::Error); }

  private:
    std::string savedAssets_;
};

}  // namespace assets_test
