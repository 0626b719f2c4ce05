/*
 * Plays one toast per activation. OnEnable takes the text from TipMgr::content, resets both parts
 * and builds a tween sequence; its last callback deactivates the object, and OnDisable kills the
 * sequence.
 */
#include "game/ui/TipItem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/TipMgr.h"

namespace {
constexpr float kGrow = 0.5f;
constexpr float kSlide = 1.0f;
constexpr float kRest = 0.5f;
}  // namespace

void TipItem::Awake() {
    // Without a Canvas the width keeps its default of 1080.
    if (engine::GameObject* canvas = engine::GameObject::Find("Canvas"))
        if (auto* rt = canvas->transformAs<engine::RectTransform>()) canvasWidth = rt->rect().width;
    if (engine::Transform* bg = transform()->Find("tip_canvas/bg"))
        bgImage = bg->gameObject()->GetComponent<engine::Image>();
    if (engine::Transform* text = transform()->Find("tip_canvas/text"))
        contentText = text->gameObject()->GetComponent<engine::Text>();
}

void TipItem::OnEnable() {
    engine::Text* text = contentText.get();
    engine::Image* bg = bgImage.get();
    if (text) {
        text->text = TipMgr::content;
        engine::Vec3 p = text->transform()->localPosition();
        // Start one canvas width to the right: at 1080 the text goes 1080, 0, -1080.
        p.x = canvasWidth;
        text->transform()->setLocalPosition(p);
    }
    if (bg) bg->transform()->setLocalScale({1, 0, 1});

    auto seq = engine::Tweening::NewSequence(engine::Ref<engine::Object>(this));
    // A missing part is replaced by a pause of equal length, so the steps still add up to 0.5 + 1
    // + 0.5 + 1 + 0.5 seconds and the tip still hides itself.
    if (bg)
        seq.Append(engine::TweenScale(bg->transform(), engine::Vec3(1, 1, 1), kGrow));
    else
        seq.AppendInterval(kGrow);
    if (text)
        seq.Append(engine::TweenLocalMoveX(text->transform(), 0, kSlide));
    else
        seq.AppendInterval(kSlide);
    seq.AppendInterval(kRest);
    if (text)
        seq.Append(engine::TweenLocalMoveX(text->transform(), -canvasWidth, kSlide));
    else
        seq.AppendInterval(kSlide);
    if (bg)
        seq.Append(engine::TweenScale(bg->transform(), engine::Vec3(1, 0, 1), kGrow));
    else
        seq.AppendInterval(kGrow);
    // The callback runs seconds later, so it checks a reference instead of trusting a raw pointer.
    const engine::Ref<engine::GameObject> self(gameObject());
    seq.AppendCallback([self] {
        if (engine::GameObject* go = self.get()) go->SetActive(false);
    });
    sequence_ = seq;
}

void TipItem::OnDisable() {
    // Hidden from outside mid-way: the next tip starts from the beginning.
    sequence_.Kill();
}
