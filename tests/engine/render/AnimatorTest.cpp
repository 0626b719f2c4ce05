/*
 * Plays clips on an Animator frame by frame and checks the poses, active flags, materials and
 * events that result. SetUp builds a looping "idle" and a one-shot "raise" for a small object tree
 * whose names match the track paths. Tests may add events to the clips, then call AddAnimator,
 * step the harness and compare. Events arrive through a probe on the root that appends to a shared
 * list. The expected numbers rest on 60 steps making one second.
 */
#include <gtest/gtest.h>

#include "TestPaths.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Resources.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderTypes.h"
#include "engine/testing/Harness.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Shared between the probe and the tests, in order of arrival. SetUp clears it, so events do not
// leak from one test to the next.
std::vector<std::string> g_events;

// Records every event; "Hide" deactivates the object, as an end-of-animation reset does.
class EventProbe : public ComponentOf<EventProbe>, public IAnimationEventHandler {
  public:
    // An event "Halfway" with parameter 3 is recorded as "Halfway:3". Recording comes before the
    // deactivation, so "Hide" itself is in the list.
    void OnAnimationEvent(const AnimationEventData& e) override {
        g_events.push_back(e.function + ":" + std::to_string(e.intParameter));
        if (e.function == "Hide") gameObject()->SetActive(false);
    }
};

// width is how many components of each Vec4 key count: 1 for a scalar such as alpha, 3 for a
// position, 4 for a colour. A property that does not resolve fails the test with its error text,
// but the track is still returned.
AnimationTrack Track(const std::string& path, const std::string& property,
                     std::vector<Keyframe> keys, int width) {
    AnimationTrack t;
    t.path = path;
    t.property = property;
    std::string error;
    EXPECT_TRUE(AnimationClip::ResolveProperty(t, error)) << error;
    t.curve = Curve(std::move(keys), width);
    return t;
}

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
    auto c = std::make_shared<AnimationClip>();
    c->name = name;
    c->length = length;
    c->loop = loop;
    return c;
}

class AnimatorTest : public test::EngineTest {
  protected:
    void SetUp() override {
        g_events.clear();
        idle = Clip("idle", 1.0f, true);
        // The empty path means the animator's own object; other paths are relative to it.
        idle->tracks.push_back(
            Track("", "localScale.y", {{0, Vec4(1, 0, 0, 0)}, {1, Vec4(2, 0, 0, 0)}}, 1));
        raise = Clip("raise", 1.0f, false);
        raise->tracks.push_back(
            Track("arm", "localPosition", {{0, Vec4(0, 0, 0, 0)}, {1, Vec4(0, 2, 0, 0)}}, 3));
        raise->tracks.push_back(Track("arm/hand", "localEulerAngles",
                                      {{0, Vec4(0, 0, 0, 0)}, {1, Vec4(0, 0, 90, 0)}}, 3));
        // The flag is off until the key at 0.5 s switches it on.
        raise->tracks.push_back(
            Track("flag", "active", {{0, Vec4(0)}, {0.5f, Vec4(1, 0, 0, 0)}}, 1));
        raise->events.push_back({0.5f, "Halfway", 3, 0, ""});

        root = GameObject::Create("root");
        arm = GameObject::Create("arm", root->transform());
        hand = GameObject::Create("hand", arm->transform());
        flag = GameObject::Create("flag", root->transform());
        root->AddComponent<EventProbe>();
    }
    // Call it after changing the clips, so the default starts with the events in place. "idle" is
    // first in the list and is the state that starts.
    Animator* AddAnimator() {
        auto* a = root->AddComponent<Animator>();
        a->SetClips({idle, raise});
        // Clips set after enabling: start the default as activation would.
        a->SetEnabled(false);
        a->SetEnabled(true);
        return a;
    }

    std::shared_ptr<AnimationClip> idle, raise;
    GameObject *root, *arm, *hand, *flag;
};

TEST_F(AnimatorTest, PlaysANamedClipToItsEndPose) {
    Animator* a = AddAnimator();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle"));
    a->Play("raise");
    h.Step(30);  // half a second
    // One frame moves the arm by 2/60, about 0.033, so the tolerance allows for a frame either
    // way.
    EXPECT_NEAR(arm->transform()->localPosition().y, 1.0f, 0.05f);
    EXPECT_TRUE(flag->activeSelf());
    EXPECT_EQ(g_events, (std::vector<std::string>{"Halfway:3"}));
    h.StepSeconds(1.0f);
    // Exact equality holds because past its end the clip stays on the last key.
    EXPECT_EQ(arm->transform()->localPosition(), Vec3(0, 2, 0));
    // Turning the up vector by 90 degrees about z gives (-1, 0, 0).
    EXPECT_LT(glm::length(hand->transform()->localRotation() * kVecUp - Vec3(-1, 0, 0)), 1e-5f);
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_TRUE(info.IsName("raise"));
    EXPECT_FALSE(info.IsName("idle"));
    EXPECT_GE(info.normalizedTime, 1.0f);
    EXPECT_EQ(g_events.size(), 1u) << "a clip that does not loop calls its events once";
}

TEST_F(AnimatorTest, LoopingStateWrapsAndItsEventsRepeat) {
    idle->events.push_back({0.0f, "Begin", 0, 0, ""});
    Animator* a = AddAnimator();
    h.Step(30);
    EXPECT_NEAR(root->transform()->localScale().y, 1.5f, 0.02f);
    h.Step(60);
    const AnimatorStateInfo info = a->GetCurrentAnimatorStateInfo();
    EXPECT_NEAR(info.normalizedTime, 1.5f, 0.02f);
    EXPECT_NEAR(root->transform()->localScale().y, 1.5f, 0.02f);
    EXPECT_EQ(g_events, (std::vector<std::string>{"Begin:0", "Begin:0"}));
}

// Play on an inactive object is remembered and used by the next activation.
TEST_F(AnimatorTest, EnablingRestartsTheDefaultUnlessPlayAskedForAState) {
    Animator* a = AddAnimator();
    h.Step(20);
    root->SetActive(false);
    a->Play("raise");
    // While inactive there is no current state, even though Play was called.
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().name.empty());
    root->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("raise"));
    EXPECT_EQ(a->GetCurrentAnimatorStateInfo().normalizedTime, 0.0f);

    // The request was used up by the last activation, so this one starts the default again.
    root->SetActive(false);
    root->SetActive(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle"));
    // An unknown name is only a warning and leaves the running state alone.
    a->Play("jump");
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "no state \"jump\""));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle"));
}

// "After" lies 0.05 s, or three frames, behind "Hide" and must never arrive, because the hidden
// object's animator has stopped.
TEST_F(AnimatorTest, AnEventThatHidesTheObjectEndsTheFrameSafely) {
    raise->events.push_back({0.9f, "Hide", 0, 0, ""});
    raise->events.push_back({0.95f, "After", 0, 0, ""});
    Animator* a = AddAnimator();
    a->Play("raise");
    h.StepSeconds(1.5f);
    EXPECT_FALSE(root->activeSelf());
    EXPECT_EQ(g_events, (std::vector<std::string>{"Halfway:3", "Hide:0"}));
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().name.empty());
}

TEST_F(AnimatorTest, ColourTracksChangeTheRenderersOwnMaterial) {
    RegisterRenderTypes();
    auto shared = std::make_shared<Material>("m");
    auto* r = flag->AddComponent<MeshRenderer>();
    r->setSharedMaterial(shared);
    auto fade = Clip("fade", 1.0f, false);
    fade->tracks.push_back(Track("flag", "alpha", {{0, Vec4(1, 0, 0, 0)}, {1, Vec4(0)}}, 1));
    auto* a = root->AddComponent<Animator>();
    a->SetClips({fade});
    a->Play("fade");
    h.Step(31);
    // After 31 frames alpha is 1 - 31/60, about 0.48, within the tolerance. The renderer now holds
    // a material of its own, so the shared one keeps alpha 1.
    EXPECT_NEAR(r->sharedMaterial()->color.a, 0.5f, 0.02f);
    EXPECT_EQ(shared->color.a, 1.0f);

    // The animator shares the clip, so a track added during play takes effect. The arm has no
    // renderer to receive a colour, which gives a warning.
    fade->tracks.push_back(Track("arm", "color", {{0, Vec4(1)}, {1, Vec4(0)}}, 4));
    h.Step();
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning, "nothing at \"arm\" takes \"color\""));
}

// The cannon's controller from the game's own assets: a trigger plays "fire", which returns
// to "idle" when done.
TEST_F(AnimatorTest, ControllerAssetTriggersAndReturnsOnExitTime) {
    const test::ScopedAssetsPath assets(GAPSHOT_SOURCE_DIR "/assets");
    // The loaders must be in place before Load can build a controller from the file.
    InstallRenderAssetLoaders();
    auto controller = Resources::Load<AnimatorController>("animations/cannon");
    ASSERT_TRUE(controller);
    auto* a = root->AddComponent<Animator>();
    a->controller = controller;
    // The controller was assigned after the animator was enabled, so it is switched off and on to
    // start its default state.
    a->SetEnabled(false);
    a->SetEnabled(true);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle"));
    // The trigger only marks the request; the next step makes the transition.
    a->SetTrigger("Fire");
    h.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("fire"));
    // Nothing is asked for here: 0.3 s is enough for "fire" to run out and return by itself.
    h.StepSeconds(0.3f);
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("idle"));
    a->Play("move");
    h.Step();
    EXPECT_TRUE(a->GetCurrentAnimatorStateInfo().IsName("move"));
    EXPECT_TRUE(h.log().Texts(LogLevel::Error).empty());
}

}  // namespace
