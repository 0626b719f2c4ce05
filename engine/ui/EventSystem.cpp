/*
 * Queues pointer input and replays it in order in Process, hit-testing each position and sending
 * events to handlers through ExecuteEvents. MoveTo is the shared first step of a down, move or
 * scroll: it updates the position, the hit and the hover chain that the rest of the step reads.
 * Press, drag, hover and selection targets are held as Ref handles between steps, because a
 * handler may destroy objects. One PointerEventData serves every call, so Prepare refills it from
 * these fields before a dispatch.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ExecuteEvents.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"

namespace engine {

EventSystem& EventSystem::current() {
    static EventSystem es;
    static bool once = [] {
        OnReset([] { es.Reset(); });
        return true;
    }();
    (void)once;
    // Outside the one-time block, so it runs on every call and not just the first.
    ui::EnsureSystem();
    return es;
}

// Drops queued input and all targets silently: no up, exit or deselect event is sent.
void EventSystem::Reset() {
    queue_.clear();
    data_ = PointerEventData{};
    hasPosition_ = down_ = dragging_ = eligibleForClick_ = selecting_ = false;
    press_.Reset();
    dragTarget_.Reset();
    enter_.Reset();
    hit_.Reset();
    hovered_.clear();
    selected_.Reset();
    lastClicked_.Reset();
    pixelDragThreshold = 10.0f;
}

void EventSystem::PointerDown(Vec2 p) { queue_.push_back({Kind::Down, p, {}}); }
void EventSystem::PointerMove(Vec2 p) { queue_.push_back({Kind::Move, p, {}}); }
void EventSystem::PointerUp(Vec2 p) { queue_.push_back({Kind::Up, p, {}}); }
void EventSystem::Scroll(Vec2 p, Vec2 d) { queue_.push_back({Kind::Scroll, p, d}); }
void EventSystem::PointerLeave() { queue_.push_back({Kind::Leave, {}, {}}); }

void EventSystem::Process() {
    // Handlers may queue more input (a scripted press): take the batch first.
    std::vector<Queued> batch;
    batch.swap(queue_);
    for (const Queued& q : batch) {
        switch (q.kind) {
            case Kind::Down:
                HandleDown(q.pos);
                break;
            case Kind::Move:
                HandleMove(q.pos);
                break;
            case Kind::Up:
                HandleUp(q.pos);
                break;
            case Kind::Scroll:
                HandleScroll(q.pos, q.delta);
                break;
            case Kind::Leave:
                HandleLeave();
                break;
        }
    }
    // Checked after the batch, so an object selected by this batch gets its first update in the
    // same call. One that went inactive is deselected instead, with its deselect event.
    GameObject* sel = selected_.get();
    if (sel && !sel->activeInHierarchy()) {
        SetSelectedGameObject(nullptr);
        sel = nullptr;
    }
    if (sel) {
        Prepare();
        ExecuteEvents::Execute<IUpdateSelectedHandler>(
            sel, &IUpdateSelectedHandler::OnUpdateSelected, data_);
    }
}

GameObject* EventSystem::RaycastTop(Vec2 screen) const {
    static std::vector<UiDrawItem> items;  // kept for its capacity: this runs on every move
    UiDrawList::Collect(items, false);
    // Items are in draw order, so walking backwards meets the topmost first. A graphic that is no
    // raycast target is passed over, which lets a press through a label reach what lies behind it.
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        const Graphic* g = it->graphic;
        if (!g->raycastTarget || !it->blocksRaycasts) continue;
        if (it->clipped && !it->clip.Contains(screen)) continue;
        if (!RectTransformUtility::RectangleContainsScreenPoint(g->rectTransform(), screen))
            continue;
        return g->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject() const {
    return hasPosition_ && RaycastTop(data_.position) != nullptr;
}

void EventSystem::Prepare() {
    data_.pointerPress = press_.get();
    data_.pointerDrag = dragTarget_.get();
    data_.pointerEnter = enter_.get();
    data_.pointerCurrentRaycast = hit_.get();
    data_.dragging = dragging_;
    data_.eligibleForClick = eligibleForClick_;
    // Cleared for each dispatch, or a use of the previous event would carry over.
    data_.used = false;
}

void EventSystem::SetSelectedGameObject(GameObject* go) {
    if (selecting_) {
        Debug::LogError("Attempting to select an object while already selecting one");
        return;
    }
    if (go == selected_.get()) return;
    selecting_ = true;
    const Ref<GameObject> old = selected_;
    const Ref<GameObject> next(go);
    // Switched before the handlers run, so they already see the new selection. A handler that
    // tries to select something else is refused by selecting_.
    selected_ = next;
    Prepare();
    if (old)
        ExecuteEvents::Execute<IDeselectHandler>(old.get(), &IDeselectHandler::OnDeselect, data_);
    // Tested through the handle, since OnDeselect may have destroyed the new object.
    if (next) {
        Prepare();
        ExecuteEvents::Execute<ISelectHandler>(next.get(), &ISelectHandler::OnSelect, data_);
    }
    selecting_ = false;
}

void EventSystem::UpdateHover(GameObject* target) {
    // Handles first: an exit or enter handler may destroy objects of either chain. The lists are
    // the last call's, moved out while in use (a handler that moves the pointer again starts
    // with empty ones), so hovering allocates nothing once warm.
    auto chain = std::move(spareChain_);  // deepest first
    auto leaving = std::move(spareLeaving_);
    auto entering = std::move(spareEntering_);
    chain.clear();
    leaving.clear();
    entering.clear();
    // Moving from button A to button B inside one panel changes the chain from A, panel to B,
    // panel: A gets the exit, B the enter, and the panel, being in both, gets neither.
    for (Transform* t = target ? target->transform() : nullptr; t; t = t->parent())
        chain.emplace_back(t->gameObject());
    auto contains = [](const std::vector<Ref<GameObject>>& list, const Ref<GameObject>& g) {
        return std::any_of(list.begin(), list.end(),
                           [&g](const Ref<GameObject>& r) { return r == g; });
    };
    for (const auto& h : hovered_)
        if (h && !contains(chain, h)) leaving.push_back(h);
    for (const auto& g : chain)
        if (!contains(hovered_, g)) entering.push_back(g);
    // The new state is stored before any handler runs, so a nested pointer move compares against
    // it and not the old chain.
    enter_ = chain.empty() ? Ref<GameObject>() : chain.front();
    std::swap(hovered_, chain);  // `chain` keeps the old list, for its capacity
    for (const auto& h : leaving) {
        Prepare();
        ExecuteEvents::Execute<IPointerExitHandler>(h.get(), &IPointerExitHandler::OnPointerExit,
                                                    data_);
    }
    for (const auto& h : entering) {
        Prepare();
        ExecuteEvents::Execute<IPointerEnterHandler>(h.get(), &IPointerEnterHandler::OnPointerEnter,
                                                     data_);
    }
    spareChain_ = std::move(chain);
    spareLeaving_ = std::move(leaving);
    spareEntering_ = std::move(entering);
}

void EventSystem::MoveTo(Vec2 p) {
    // The first position after a reset or a leave has nothing to be measured from, so its delta is
    // zero.
    data_.delta = hasPosition_ ? p - data_.position : Vec2(0, 0);
    data_.position = p;
    hasPosition_ = true;
    GameObject* target = RaycastTop(p);
    hit_ = Ref<GameObject>(target);
    if (target != enter_.get()) UpdateHover(target);
}

void EventSystem::HandleDown(Vec2 p) {
    if (down_) HandleUp(data_.position);  // a lost release: close the old press first
    MoveTo(p);
    data_.delta = {0, 0};
    data_.pressPosition = p;
    dragging_ = false;
    eligibleForClick_ = true;
    down_ = true;

    // Pressing where nothing handles selection yields null here, which clears the current
    // selection.
    GameObject* selectable = ExecuteEvents::GetEventHandler<ISelectHandler>(hit_.get());
    if (selectable != selected_.get()) SetSelectedGameObject(selectable);

    Prepare();
    GameObject* press = ExecuteEvents::ExecuteHierarchy<IPointerDownHandler>(
        hit_.get(), &IPointerDownHandler::OnPointerDown, data_);
    // An object that handles clicks but not downs still becomes the press target; without this
    // HandleUp would never click it.
    if (!press) press = ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit_.get());
    press_ = Ref<GameObject>(press);
    dragTarget_ = Ref<GameObject>(ExecuteEvents::GetEventHandler<IDragHandler>(hit_.get()));
}

void EventSystem::HandleMove(Vec2 p) {
    MoveTo(p);
    if (!down_) return;
    GameObject* drag = dragTarget_.get();
    if (!drag) return;
    // A press at (100, 100) moved to (106, 108) has travelled exactly 10 pixels, which starts a
    // drag at the default threshold.
    if (!dragging_ && glm::length(p - data_.pressPosition) >= pixelDragThreshold) {
        dragging_ = true;
        eligibleForClick_ = false;
        Prepare();
        ExecuteEvents::Execute<IBeginDragHandler>(drag, &IBeginDragHandler::OnBeginDrag, data_);
        // The drag takes over the pointer: a button it started on is released, unclicked.
        if (GameObject* press = press_.get(); press && press != dragTarget_.get()) {
            Prepare();
            ExecuteEvents::Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp,
                                                      data_);
            press_.Reset();
        }
    }
    // The target is read again because OnBeginDrag may have destroyed it. The move that begins a
    // drag also delivers its first OnDrag.
    if (dragging_ && (drag = dragTarget_.get())) {
        Prepare();
        ExecuteEvents::Execute<IDragHandler>(drag, &IDragHandler::OnDrag, data_);
    }
}

void EventSystem::HandleUp(Vec2 p) {
    // A release at a new position counts as a move first, so the hit is current and a long jump
    // can still start a drag and cancel the click.
    if (p != data_.position) HandleMove(p);
    if (!down_) return;
    // Resolved before OnPointerUp runs, as that handler may change the hierarchy.
    const Ref<GameObject> clickHandler(
        ExecuteEvents::GetEventHandler<IPointerClickHandler>(hit_.get()));
    if (GameObject* press = press_.get()) {
        Prepare();
        ExecuteEvents::Execute<IPointerUpHandler>(press, &IPointerUpHandler::OnPointerUp, data_);
    }
    lastClicked_.Reset();
    const Ref<GameObject> press = press_;
    if (press && press == clickHandler && eligibleForClick_ && !dragging_) {
        Prepare();
        // Recorded only when a handler actually ran; Click and ClickAt report from this.
        if (ExecuteEvents::Execute<IPointerClickHandler>(
                press.get(), &IPointerClickHandler::OnPointerClick, data_) > 0)
            lastClicked_ = press;
    }
    if (dragging_) {
        if (GameObject* drag = dragTarget_.get()) {
            Prepare();
            ExecuteEvents::Execute<IEndDragHandler>(drag, &IEndDragHandler::OnEndDrag, data_);
        }
    }
    // Cleared last, so the up, click and end-drag handlers still see the press and drag targets.
    down_ = false;
    dragging_ = false;
    eligibleForClick_ = false;
    press_.Reset();
    dragTarget_.Reset();
}

void EventSystem::HandleScroll(Vec2 p, Vec2 delta) {
    MoveTo(p);
    data_.scrollDelta = delta;
    Prepare();
    ExecuteEvents::ExecuteHierarchy<IScrollHandler>(hit_.get(), &IScrollHandler::OnScroll, data_);
    // Later events share data_ and must not repeat this scroll.
    data_.scrollDelta = {0, 0};
}

void EventSystem::HandleLeave() {
    // A held press ends at the last known position before the hover chain is emptied.
    if (down_) HandleUp(data_.position);
    UpdateHover(nullptr);
    hit_.Reset();
    hasPosition_ = false;
}

std::optional<Vec2> EventSystem::ScreenCenterOf(const GameObject* go) const {
    if (!go || !go->activeInHierarchy()) return std::nullopt;
    const auto* rt = go->transformAs<RectTransform>();
    if (!rt) return std::nullopt;
    const Canvas* canvas = nullptr;
    for (Transform* t = go->transform(); t && !canvas; t = t->parent())
        for (Canvas* c : t->gameObject()->GetComponents<Canvas>())
            if (c->isActiveAndEnabled()) canvas = c;
    if (!canvas || !canvas->isScreenSpace()) return std::nullopt;
    // Brings sizes and layout up to date before the centre is read, so an element changed this
    // frame is not clicked at its old place.
    Canvas::ForceUpdateCanvases();
    return Vec2(rt->WorldCenter());
}

GameObject* EventSystem::ClickAt(Vec2 screen) {
    // Input queued earlier is handled first, keeping the order of events.
    Process();
    HandleDown(screen);
    HandleUp(screen);
    return lastClicked_.get();
}

bool EventSystem::Click(GameObject* go) {
    const auto centre = ScreenCenterOf(go);
    if (!centre) return false;
    // The expected receivers are found before any event goes out, since handlers may rearrange the
    // hierarchy.
    GameObject* wantClick = ExecuteEvents::GetEventHandler<IPointerClickHandler>(go);
    GameObject* wantPress = ExecuteEvents::GetEventHandler<IPointerDownHandler>(go);
    Process();
    HandleDown(*centre);
    // Read between down and up because HandleUp resets press_.
    const bool pressed = wantPress && press_.get() == wantPress;
    HandleUp(*centre);
    if (wantClick) return lastClicked_.get() == wantClick;
    return pressed;
}

void EventSystem::Drag(Vec2 from, Vec2 to, int steps) {
    Process();
    HandleDown(from);
    // Zero or negative counts become one move. From x = 0 to 100 in 10 steps, the moves land on
    // 10, 20 and so on up to 100.
    steps = std::max(1, steps);
    for (int i = 1; i <= steps; ++i)
        HandleMove(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    HandleUp(to);
}

}  // namespace engine
