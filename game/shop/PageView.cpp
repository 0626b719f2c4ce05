/*
 * Keeps one normalized scroll position per page in posList and moves the scroll view between them.
 * Init builds that list from the sizes of the view and the canvas; while it is empty, before Init
 * or after OnDisable, Update, pageTo and the end of a drag move nothing. pageTo jumps at once,
 * while a released drag sets a target and restarts the clock, and Update glides there over the
 * following frames.
 */
#include "game/shop/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Toggle.h"

using engine::GameObject;

PageView::PageView(const PageView& o)
    : ComponentOf<PageView>(o),
      content(o.content),
      smooting(o.smooting),
      sensitivity(o.sensitivity),
      toggleList(o.toggleList) {}

void PageView::Awake() {
    rect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
}

void PageView::OnDisable() { posList.clear(); }

void PageView::Init() {
    // The panel above may open the pages before this component's own Awake.
    if (!rect) rect = engine::Ref<engine::ScrollRect>(GetComponent<engine::ScrollRect>());
    engine::ScrollRect* view = rect.get();
    if (!content && view) content = view->content;
    engine::RectTransform* c = content.get();
    auto* own = gameObject()->transformAs<engine::RectTransform>();
    if (!view || !c || !own) return;
    const float w = own->rect().width;
    const int n = static_cast<int>(c->children().size());
    c->setSizeDelta(engine::Vec2(static_cast<float>(n) * w, own->rect().height));
    if (GameObject* canvas = GameObject::Find("Canvas"))
        if (auto* rt = canvas->transformAs<engine::RectTransform>()) canvasWidth = rt->rect().width;
    posList.clear();
    if (n <= 0) return;
    // Half a canvas width as a share of the whole content. With canvas and pages both 1000 wide
    // and 5 pages, b is 500 / 5000 = 0.1 and the positions come out as 0.1, 0.3, 0.5, 0.7 and 0.9.
    const float b = canvasWidth * 0.5f / (n * w);
    // One page needs its own case because the spacing below divides by n - 1.
    if (n == 1) {
        posList.push_back(b);
    } else {
        for (int i = 0; i < n; ++i)
            posList.push_back(b + i * (1 - 2 * b) / (n - 1));
    }
    // The view starts at the last page; currentPageIndex and the dots stay as they were until
    // pageTo or a drag sets them.
    targethorizontal = posList.back();
    view->setHorizontalNormalizedPosition(targethorizontal);
}

void PageView::Update() {
    engine::ScrollRect* view = rect.get();
    if (posList.empty() || isDrag || stopMove || !view) return;
    startTime += engine::Time::deltaTime();
    // t grows while each Lerp starts from the position already reached, so the glide closes in
    // quickly. With smooting at 4, t reaches 1 after 0.25 seconds and the view lands exactly on
    // the target.
    const float t = std::min(1.0f, startTime * smooting);
    view->setHorizontalNormalizedPosition(
        engine::mathf::Lerp(view->horizontalNormalizedPosition(), targethorizontal, t));
    if (t >= 1) stopMove = true;
}

void PageView::pageTo(int index) {
    if (index < 0 || index >= static_cast<int>(posList.size())) return;
    if (engine::ScrollRect* view = rect.get())
        view->setHorizontalNormalizedPosition(posList[index]);
    // The target moves too, so a glide still under way does not pull the view back to its old
    // page.
    targethorizontal = posList[index];
    SetPageIndex(index);
    GetIndex(index);
}

void PageView::SetPageIndex(int index) {
    if (index == currentPageIndex) return;
    currentPageIndex = index;
    if (onPageChanged) onPageChanged(index);
}

void PageView::GetIndex(int index) {
    GameObject* dots = toggleList.get();
    if (!dots) return;
    const auto children = dots->transform()->children();
    if (index < 0 || index >= static_cast<int>(children.size())) return;
    if (auto* toggle = children[index]->gameObject()->GetComponent<engine::Toggle>())
        toggle->setIsOn(true);
}

int PageView::NearestPage(float position) const {
    int best = 0;
    for (int i = 1; i < static_cast<int>(posList.size()); ++i)
        if (std::abs(posList[i] - position) < std::abs(posList[best] - position)) best = i;
    return best;
}

void PageView::OnBeginDrag(engine::PointerEventData& eventData) {
    isDrag = true;
    if (engine::ScrollRect* view = rect.get())
        startDragHorizontal = view->horizontalNormalizedPosition();
    if (onBeginDrag) onBeginDrag(eventData);
}

void PageView::OnDrag(engine::PointerEventData& eventData) {
    if (onDrag) onDrag(eventData);
}

void PageView::OnEndDrag(engine::PointerEventData& eventData) {
    if (onEndDrag) onEndDrag(eventData);
    engine::ScrollRect* view = rect.get();
    isDrag = false;
    if (!view || posList.empty()) return;
    const float p = view->horizontalNormalizedPosition();
    // The drag is extended by its own length times sensitivity: from 0.3 to 0.4 with sensitivity 2
    // gives 0.4 + 0.2 = 0.6. With 0, the release point alone decides.
    const float projected = std::clamp(p + (p - startDragHorizontal) * sensitivity, 0.0f, 1.0f);
    const int page = NearestPage(projected);
    SetPageIndex(page);
    GetIndex(page);
    targethorizontal = posList[page];
    startTime = 0;
    stopMove = false;
    // The glide takes over from the scroll view's own coasting.
    view->StopMovement();
}
