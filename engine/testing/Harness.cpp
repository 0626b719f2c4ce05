#include "engine/testing/Harness.h"

#include <cstdlib>
#include <filesystem>

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/setup/EngineSetup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::test {

Harness::Harness() {
    ResetAll();
    char folder[] = "/tmp/gapshot-test-XXXXXX";
    if (mkdtemp(folder))
        dataFolder_ = folder;
    else
        ADD_FAILURE() << "cannot make a temporary data folder";
    Application::setPersistentDataPath(dataFolder_);
    Application::setAssetsPath(Application::DefaultAssetsPath());
    Log::SetEcho(false);
    Random::InitState(12345u);
    log_ = std::make_unique<LogCapture>();
    clock_ = std::make_unique<TestClock>();
}

Harness::~Harness() {
    ResetAll();
    clock_.reset();
    log_.reset();
    std::error_code ec;
    if (!dataFolder_.empty()) std::filesystem::remove_all(dataFolder_, ec);
}

void Harness::Step(int frames, float dt) {
    for (int i = 0; i < frames; ++i) {
        clock_->AdvanceSeconds(dt);
        Engine::Get().Tick(dt);
    }
}

void Harness::StepSeconds(float seconds, float dt) {
    const int frames = static_cast<int>(seconds / dt + 0.999f);
    Step(frames, dt);
}

void Harness::LoadScene(int index) {
    SetupEngine();
    Engine::Get().LoadSceneNow(index);
}

GameObject* Harness::Object(const std::string& pathIn) const {
    std::string_view path(pathIn);
    if (!path.empty() && path[0] == '/') path.remove_prefix(1);
    const size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (GameObject* root : Engine::Get().RootObjects()) {
        if (root->name() != rootName) continue;
        if (slash == std::string_view::npos) return root;
        if (Transform* t = root->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

bool Harness::Click(const std::string& path) {
    GameObject* go = Object(path);
    return go && go->activeInHierarchy() && EventSystem::current().Click(go);
}

namespace {
// A point where the finger lands on the touch button itself, not on an element above it; a
// missing or fully covered button fails the test that asked for it.
std::optional<Vec2> TouchPoint() {
    GameObject* touch = GameObject::Find("touchScreen");
    auto* rect = touch ? touch->transformAs<RectTransform>() : nullptr;
    if (rect) {
        Vec3 corners[4];
        rect->GetWorldCorners(corners);  // screen pixels on a screen canvas
        const auto& es = EventSystem::current();
        for (int row = 1; row < 16; ++row)
            for (int col = 1; col < 9; ++col) {
                const Vec2 p(corners[0].x + (corners[2].x - corners[0].x) * col / 9.0f,
                             corners[0].y + (corners[2].y - corners[0].y) * row / 16.0f);
                if (es.RaycastTop(p) == touch) return p;
            }
    }
    ADD_FAILURE() << "no uncovered, active \"touchScreen\" on a screen canvas";
    return std::nullopt;
}
}  // namespace

void Harness::PressTouch() {
    if (auto p = TouchPoint()) EventSystem::current().PointerDown(*p);
}

void Harness::ReleaseTouch() {
    if (auto p = TouchPoint()) EventSystem::current().PointerUp(*p);
}

std::string Harness::TextAt(const std::string& path) const {
    GameObject* go = Object(path);
    const Text* t = go ? go->GetComponent<Text>() : nullptr;
    return t ? t->text : std::string();
}

}  // namespace engine::test
