#pragma once
// The stage list: every level reached so far as a numbered tile with its stars, twenty to a
// page, on pages that snap side by side with a row of page dots. A tile plays its level at once.
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Text.h"

class PageView;

class StagePanel : public engine::ComponentOf<StagePanel> {
  public:
    int pageStageNum = 20;
    int maxStage = 1;
    int currentPage = -1;
    int maxPage = -1;
    float slidePrevX = 0;
    engine::Vec3 cameraPos{0, 0, 0};
    float canvasWidth = 1080;

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void Init();
    void SetItems(int page);
    void OnItemClick(int stage);
    void OnQuitClick();

    void OnBeginDrag(engine::PointerEventData& eventData);
    void OnDrag(engine::PointerEventData& eventData);
    void OnEndDrag(engine::PointerEventData& eventData);
    void OnPageChanged(int page);

    // The page object named `page` under the scroll content (null when there is none).
    engine::GameObject* Page(int page) const;

  private:
    engine::Ref<engine::CanvasGroup> canvasGroup_;
    engine::Ref<PageView> pageView_;
    engine::Ref<engine::GameObject> content_;
    engine::Ref<engine::GameObject> points_;
    engine::Ref<engine::Text> currentStage_;
    engine::Ref<engine::Text> currentStage2_;
    // The templates: a page, a page of tiles, a page dot, the star and current-tile pictures.
    engine::Ref<engine::GameObject> pageTemplate_;
    engine::Ref<engine::GameObject> itemsTemplate_;
    engine::Ref<engine::GameObject> pointTemplate_;
    engine::Ref<engine::GameObject> starActive_;
    engine::Ref<engine::GameObject> starInactive_;
    engine::Ref<engine::GameObject> currentBg_;
};
