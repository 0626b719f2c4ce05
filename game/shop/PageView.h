#pragma once
// Snaps a horizontal scroll view to whole pages: a release glides to the page nearest where the
// flick would carry the view, and the page dots follow. Attached beside the scroll view.
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

class PageView : public engine::ComponentOf<PageView>,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
  public:
    using DragCallback = std::function<void(engine::PointerEventData&)>;

    engine::Ref<engine::ScrollRect> rect;
    // The scroll view's content unless set.
    engine::Ref<engine::RectTransform> content;
    std::vector<float> posList;
    int currentPageIndex = -1;
    float targethorizontal = 0;
    bool isDrag = false;
    bool stopMove = true;
    float startTime = 0;
    float smooting = 4;
    float sensitivity = 0;
    float startDragHorizontal = 0;
    float canvasWidth = 1080;
    engine::Ref<engine::GameObject> toggleList;
    DragCallback onBeginDrag;
    DragCallback onDrag;
    DragCallback onEndDrag;
    std::function<void(int)> onPageChanged;

    PageView() = default;
    // A copy starts without callbacks: they belong to the original's owner.
    PageView(const PageView& o);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

    void Init();
    void pageTo(int index);
    void SetPageIndex(int index);
    void GetIndex(int index);

    void OnBeginDrag(engine::PointerEventData& eventData) override;
    void OnDrag(engine::PointerEventData& eventData) override;
    void OnEndDrag(engine::PointerEventData& eventData) override;

    // The page whose position is nearest `position`; the lower index on a tie.
    int NearestPage(float position) const;
};
