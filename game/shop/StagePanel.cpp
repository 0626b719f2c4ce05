/*
 * Shows the stages up to the player's chapter as pages of tiles to drag through, and starts a
 * battle when a tile is clicked. OnEnable moves the main camera away and has Init build the empty
 * pages and their dots; OnDisable removes them and brings the camera back, so an opening starts
 * from the current player record. SetItems fills a page with tiles when it is needed: the last
 * page at once, an earlier one when a drag heads towards it. The page view reports drags and page
 * changes through the callbacks set in Start.
 */
#include "game/shop/StagePanel.h"

#include <cmath>
#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiTweens.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/shop/CameraAway.h"
#include "game/shop/PageView.h"
#include "game/ui/UiController.h"

using engine::GameObject;
using engine::Ref;
using Script::Data::DataManager;

namespace {

constexpr float kFadeSeconds = 0.2f;
constexpr int kClickSound = 13;

engine::Image* ImageOf(const GameObject* go) {
    return go ? go->GetComponent<engine::Image>() : nullptr;
}

void CopySprite(engine::Image* to, const GameObject* from) {
    const engine::Image* src = ImageOf(from);
    if (to && src) to->sprite = src->sprite;
}

// Destroyed at the end of the frame, but out of the list at once, so a panel opened again in
// the same frame counts only its new pages.
void DestroyShownChildren(GameObject* parent) {
    if (!parent) return;
    // The loop needs its own copy of the list, because SetParent(nullptr) changes the parent's
    // children while they are walked.
    const auto children = parent->transform()->children();
    for (engine::Transform* child : children) {
        if (!child->gameObject()->activeSelf()) continue;
        child->SetParent(nullptr);
        engine::Destroy(child->gameObject());
    }
}

}  // namespace

void StagePanel::Awake() {
    canvasGroup_ = GetComponent<engine::CanvasGroup>();
    if (GameObject* view = PanelParts::Child(this, "panel/Scroll View"))
        pageView_ = Ref<PageView>(view->GetComponent<PageView>());
    content_ = PanelParts::Child(this, "panel/Scroll View/Viewport/Content");
    points_ = PanelParts::Child(this, "panel/points");
    currentStage_ = PanelParts::Part<engine::Text>(this, "panel/current_stage");
    currentStage2_ = PanelParts::Part<engine::Text>(this, "panel/current_stage2");
    pageTemplate_ = PanelParts::Child(this, "panel/prefab/page");
    itemsTemplate_ = PanelParts::Child(this, "panel/prefab/items");
    pointTemplate_ = PanelParts::Child(this, "panel/prefab/point");
    starActive_ = PanelParts::Child(this, "panel/prefab/star_active");
    starInactive_ = PanelParts::Child(this, "panel/prefab/star_inactive");
    currentBg_ = PanelParts::Child(this, "panel/prefab/item_bg_inactive");
    if (GameObject* canvas = GameObject::Find("Canvas"))
        if (auto* rt = canvas->transformAs<engine::RectTransform>()) canvasWidth = rt->rect().width;
    // A list already set on the page view is kept; otherwise the parent of the dots serves. It has
    // to be in place before Init starts the page view.
    if (PageView* view = pageView_.get(); view && !view->toggleList) view->toggleList = points_;
}

void StagePanel::Start() {
    PanelParts::OnClick(PanelParts::Part<engine::Button>(this, "panel/quit_button"), this,
                        [this] { OnQuitClick(); });
    PageView* view = pageView_.get();
    if (!view) return;
    // The callbacks hold a Ref and check it, so one that arrives after the panel is gone does
    // nothing.
    const Ref<StagePanel> self(this);
    view->onBeginDrag = [self](engine::PointerEventData& e) {
        if (StagePanel* p = self.get()) p->OnBeginDrag(e);
    };
    view->onDrag = [self](engine::PointerEventData& e) {
        if (StagePanel* p = self.get()) p->OnDrag(e);
    };
    view->onEndDrag = [self](engine::PointerEventData& e) {
        if (StagePanel* p = self.get()) p->OnEndDrag(e);
    };
    view->onPageChanged = [self](int page) {
        if (StagePanel* p = self.get()) p->OnPageChanged(page);
    };
}

void StagePanel::OnEnable() {
    cameraPos = CameraAway::Leave();
    // OnQuitClick leaves alpha at 0, so a panel closed that way fades in from nothing when it is
    // opened again.
    if (engine::CanvasGroup* group = canvasGroup_.get()) engine::TweenFade(group, 1, kFadeSeconds);
    Init();
}

void StagePanel::OnDisable() {
    // Init makes a full new set of pages and dots, which would otherwise pile up on top of the old
    // ones.
    DestroyShownChildren(content_.get());
    DestroyShownChildren(points_.get());
    // However the panel is hidden, the main camera comes back.
    CameraAway::Return(cameraPos);
}

GameObject* StagePanel::Page(int page) const {
    GameObject* content = content_.get();
    // Pages are found by the number Init gave them as a name, counted from 1.
    engine::Transform* t = content ? content->transform()->Find(std::to_string(page)) : nullptr;
    return t ? t->gameObject() : nullptr;
}

void StagePanel::Init() {
    const auto& user = DataManager::Instance().User();
    maxStage = user.chapter;
    // The cast keeps the division from dropping the remainder: if pageStageNum were 12, 25 stages
    // would give about 2.08 and so 3 pages.
    maxPage = static_cast<int>(std::ceil(static_cast<double>(maxStage) / pageStageNum));
    currentPage = maxPage;
    if (currentStage_) currentStage_->text = "STAGE " + std::to_string(maxStage);
    if (currentStage2_)
        currentStage2_->text =
            std::to_string(user.starsNow) + "/" + std::to_string(user.starsTotal);
    GameObject* content = content_.get();
    GameObject* points = points_.get();
    auto* group = points ? points->GetComponent<engine::ToggleGroup>() : nullptr;
    for (int i = 1; i <= maxPage; ++i) {
        if (content && pageTemplate_) {
            GameObject* page = engine::Instantiate(pageTemplate_.get(), content->transform());
            page->setName(std::to_string(i));
            if (auto* rt = page->transformAs<engine::RectTransform>()) {
                rt->setSizeDelta({canvasWidth, 0});
                // Pages stand side by side from x 0: at a width of 1080, page 3 sits at 2160.
                rt->setLocalPosition({canvasWidth * (i - 1), 0, 0});
            }
            page->SetActive(true);
        }
        if (points && pointTemplate_) {
            GameObject* dot = engine::Instantiate(pointTemplate_.get(), points->transform());
            dot->setName(std::to_string(i));
            if (auto* toggle = dot->GetComponent<engine::Toggle>()) {
                // The dot joins its group before its state is set. The dot of the last page is the
                // one switched on, because the panel opens there.
                toggle->setGroup(group);
                toggle->setIsOn(i == maxPage);
            }
            dot->SetActive(true);
        }
    }
    SetItems(currentPage);
    // Comes last, once the pages and dots exist.
    if (PageView* view = pageView_.get()) view->Init();
}

void StagePanel::SetItems(int page) {
    // This also absorbs the page 0 that OnDrag asks for while page 1 is showing.
    if (page < 1 || page > maxPage) return;
    GameObject* holder = Page(page);
    // A page that already has children is left alone, so the many events of one drag do not add a
    // second set of tiles.
    if (!holder || !holder->transform()->children().empty() || !itemsTemplate_) return;
    GameObject* tiles = engine::Instantiate(itemsTemplate_.get(), holder->transform());
    tiles->SetActive(true);
    const auto& data = DataManager::Instance();
    const auto children = tiles->transform()->children();
    for (int k = 0; k < static_cast<int>(children.size()); ++k) {
        GameObject* tile = children[k]->gameObject();
        // Stages are counted from 1 across pages: with 12 tiles a page, the first tile of page 2
        // is 12 * 1 + 0 + 1 = 13. With 25 stages, page 3 shows the tile of stage 25 and hides the
        // rest.
        const int s = pageStageNum * (page - 1) + k + 1;
        if (s > maxStage) {
            tile->SetActive(false);
            continue;
        }
        tile->SetActive(true);
        if (engine::Transform* t = tile->transform()->Find("text"))
            if (auto* text = t->gameObject()->GetComponent<engine::Text>())
                text->text = std::to_string(s);
        const auto* record = data.GetUserLevelData(s);
        // A stage without a record shows no earned stars. With n = 2, star1 and star2 get the
        // active sprite and star3 the inactive one.
        const int n = record ? record->stars : 0;
        for (int j = 1; j <= 3; ++j)
            if (engine::Transform* star = tile->transform()->Find("star" + std::to_string(j)))
                CopySprite(ImageOf(star->gameObject()),
                           j <= n ? starActive_.get() : starInactive_.get());
        engine::Transform* bg = tile->transform()->Find("bg");
        if (!bg) continue;
        if (s == maxStage) CopySprite(ImageOf(bg->gameObject()), currentBg_.get());
        if (auto* button = bg->gameObject()->GetComponent<engine::Button>()) {
            // Listeners already on the button are dropped first, so that a click starts the stage
            // once. The new one captures s by value, since the loop variable is gone by the time
            // of the click.
            button->onClick.RemoveAllListeners();
            PanelParts::OnClick(button, this, [this, s] {
                if (UiController* ui = UiController::Current()) ui->PlayClickSound(kClickSound);
                OnItemClick(s);
            });
        }
    }
}

void StagePanel::OnItemClick(int stage) {
    // The level is set before the battle starts. Hiding the panel in between returns the camera
    // and detaches the clicked tile, which still exists until the end of the frame.
    if (GameAllManager* manager = BattleReach::Manager()) manager->SetGameLevel(stage);
    OnQuitClick();
    if (UiController* ui = UiController::Current()) ui->BattleStart();
}

void StagePanel::OnQuitClick() {
    gameObject()->SetActive(false);
    if (engine::CanvasGroup* group = canvasGroup_.get()) group->alpha = 0;
}

void StagePanel::OnBeginDrag(engine::PointerEventData& eventData) {
    slidePrevX = eventData.position.x;
}

void StagePanel::OnDrag(engine::PointerEventData& eventData) {
    // slidePrevX stays at the start of the drag, so this asks whether the pointer is to the right
    // of where it began, which pulls the previous page into view. Later pages are already filled
    // as long as pages are turned one at a time, because the panel opens on the last.
    if (eventData.position.x > slidePrevX) SetItems(currentPage - 1);
}

void StagePanel::OnEndDrag(engine::PointerEventData&) {}

// The page view counts from 0 and this panel from 1: index 2 is page 3.
void StagePanel::OnPageChanged(int page) { currentPage = page + 1; }
