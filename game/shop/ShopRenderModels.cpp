/*
 * Builds the shop's sliding row of models and cards and keeps the two in step while the player
 * drags. ShowModels clears the old row, orders the ids around the current one and places the
 * copies; BeginSlide, Slide and EndSlide then move them, and NextPage and PrevPage carry ids from
 * one end to the other. modelIdList stays a rotation of oriModelIdList, which lets NextId and
 * PrevId name a moved item's neighbour. One step of space for the models matches one canvasWidth
 * for the cards. Ids that reach the middle are gathered until Quit, which removes their new-item
 * dots.
 */
#include "game/shop/ShopRenderModels.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "game/battle/BattleReach.h"
#include "game/battle/GameAllManager.h"
#include "game/data/DataManager.h"
#include "game/framework/PanelParts.h"
#include "game/framework/RenderUtil.h"
#include "game/shop/ShopItem.h"
#include "game/shop/ShopModelRotate.h"
#include "game/shop/ShopPanel.h"
#include "game/shop/ShopRules.h"

using engine::GameObject;
using engine::Ref;
using engine::Vec3;
using Script::Data::DataManager;

int ShopRenderModels::currentId = 0;

namespace {

const Vec3 kModelTurn{0, -140, 0};
// Bytes (0, 36, 154): the flat dark blue of an item the player cannot reach yet.
const engine::Color kLockedColor{0, 0.14117648f, 0.6039216f, 1};
constexpr const char* kShadowName = "pao-yingzi";
constexpr float kNearLimit = 100;
constexpr float kSnapSeconds = 0.5f;
constexpr float kPageSeconds = 1.0f;

float X(const GameObject* go) { return go ? go->transform()->localPosition().x : 0; }

void SetX(GameObject* go, float x) {
    if (!go) return;
    Vec3 p = go->transform()->localPosition();
    p.x = x;
    go->transform()->setLocalPosition(p);
}

float CanvasWidth() {
    GameObject* canvas = GameObject::Find("Canvas");
    auto* rt = canvas ? canvas->transformAs<engine::RectTransform>() : nullptr;
    return rt ? rt->rect().width : 1080.0f;
}

}  // namespace

void ShopRenderModels::Awake() {
    // currentId is static and would survive an engine reset, so the first Awake registers a hook
    // that zeroes it. The flag keeps later instances from registering the hook again.
    static bool resetRegistered = false;
    if (!resetRegistered) {
        resetRegistered = true;
        engine::OnReset([] { currentId = 0; });
    }
    cameraGo = PanelParts::Child(this, "camera");
    modelParent = PanelParts::Child(this, "model");
    canvasWidth = CanvasWidth();
}

GameObject* ShopRenderModels::ModelOf(int id) const {
    auto it = modelGoDict.find(id);
    return it == modelGoDict.end() ? nullptr : it->second.get();
}

GameObject* ShopRenderModels::CardOf(int id) const {
    ShopItem* card = GetShopItem(id);
    return card ? card->gameObject() : nullptr;
}

ShopItem* ShopRenderModels::GetShopItem(int id) const {
    auto it = propertyItemDict.find(id);
    return it == propertyItemDict.end() ? nullptr : it->second.get();
}

void ShopRenderModels::ShowModels(int type, std::vector<int> ids, std::vector<int> owned,
                                  int current) {
    // Clear has to come first because it empties the id lists that are filled next. ids is copied
    // to oriModelIdList before the move takes its contents.
    Clear();
    oriModelIdList = ids;
    modelType = type;
    modelIdList = std::move(ids);
    ownerIdList = std::move(owned);
    if (modelIdList.empty()) return;
    currentId = current == 0 ? modelIdList.front() : current;
    // In a row of three or more, these rotations give the current id a neighbour on both sides:
    // opening on 1, [1,2,3] becomes [3,1,2]; opening on 3, it becomes [2,3,1].
    if (currentId == modelIdList.front()) {
        std::rotate(modelIdList.rbegin(), modelIdList.rbegin() + 1, modelIdList.rend());
    }
    if (currentId == modelIdList.back())
        std::rotate(modelIdList.begin(), modelIdList.begin() + 1, modelIdList.end());

    // a is the current id's place in the row, so its model lands at x 0. With [3,1,2] and 1
    // current, a is 1 and the models stand at -2.8, 0 and 2.8, with the cards one canvas width
    // apart.
    const auto found = std::find(modelIdList.begin(), modelIdList.end(), currentId);
    const int a = static_cast<int>(found - modelIdList.begin());
    GameAllManager* manager = BattleReach::Manager();
    const auto& data = DataManager::Instance();
    for (int i = 0; i < static_cast<int>(modelIdList.size()); ++i) {
        const int id = modelIdList[i];
        const auto* item = data.GetItemConfig(id);
        const GameObject* model =
            item && manager && manager->res
                ? GameResConfig::Entry(manager->res->cannoons, item->shopModel).get()
                : nullptr;
        if (model && modelParent) {
            GameObject* copy = engine::Instantiate(model, modelParent->transform());
            copy->transform()->setLocalPosition({(i - a) * space, 0, 0});
            copy->transform()->setLocalEulerAngles(kModelTurn);
            copy->transform()->setLocalScale(id == currentId ? maxModelSize : minModelSize);
            copy->AddComponent<ShopModelRotate>();
            copy->SetActive(true);
            modelGoDict[id] = Ref<GameObject>(copy);
        } else {
            engine::Debug::LogWarning("ShopRenderModels: no model for item " + std::to_string(id));
        }

        if (itemTemplate && itemParent) {
            GameObject* card = engine::Instantiate(itemTemplate.get(), itemParent->transform());
            card->SetActive(true);
            card->transform()->setLocalPosition({(i - a) * canvasWidth, 0, 0});
            const bool isOwned =
                std::find(ownerIdList.begin(), ownerIdList.end(), id) != ownerIdList.end();
            // An owned item counts as equipped here if the row opens on it, while
            // RefreshPropertyState reads the player record instead. A lock by progress overrides
            // either result.
            int state = isOwned ? (id == currentId ? ShopRules::kEquipped : ShopRules::kOwned)
                                : ShopRules::kReached;
            if (ShopRules::LockedByProgress(id)) state = ShopRules::kLocked;
            if (auto* shopItem = card->GetComponent<ShopItem>()) {
                propertyItemDict[id] = Ref<ShopItem>(shopItem);
                shopItem->SetPropertyUI(id, state);
            }
            if (state == ShopRules::kLocked)
                if (GameObject* m = ModelOf(id)) Darken(id, *m);
        } else if (ShopRules::LockedByProgress(id)) {
            if (GameObject* m = ModelOf(id)) Darken(id, *m);
        }
    }
    // Clear leaves this list alone, so the ids seen on several tabs add up until Quit.
    if (std::find(slidedItemIdList.begin(), slidedItemIdList.end(), currentId) ==
        slidedItemIdList.end())
        slidedItemIdList.push_back(currentId);
    PanelParts::SetShown(cameraGo, true);
    shown_ = true;
}

// Gives the model's renderers one new dark material and remembers what they had, so that
// ResetItemMaterial can put it back. The material lists are replaced rather than the materials
// edited, so other users of the same materials do not change. The shadow mesh keeps its own.
void ShopRenderModels::Darken(int id, GameObject& model) {
    auto dark = std::make_shared<engine::Material>("locked");
    dark->shader = "Standard";
    Script::Utils::RenderUtil::SetMaterialRenderingMode(
        *dark, Script::Utils::RenderUtil::RenderingMode::Opaque);
    dark->color = kLockedColor;
    std::vector<Remembered>& remembered = itemMaterialDict[id];
    auto paint = [&](engine::Renderer* r) {
        remembered.push_back({Ref<engine::Renderer>(r), r->sharedMaterials()});
        // At least one slot is filled, so a renderer that had no material gets the dark one too.
        std::vector<std::shared_ptr<engine::Material>> mats(
            std::max<size_t>(1, r->sharedMaterials().size()), dark);
        r->setSharedMaterials(std::move(mats));
    };
    for (auto* r : model.GetComponentsInChildren<engine::SkinnedMeshRenderer>(true))
        paint(r);
    for (auto* r : model.GetComponentsInChildren<engine::MeshRenderer>(true))
        if (r->gameObject()->name() != kShadowName) paint(r);
}

void ShopRenderModels::ResetItemMaterial(int id) {
    // Does nothing for an item that was not darkened or whose model is gone. The entry is erased
    // after use, so a second call finds nothing to restore.
    auto it = itemMaterialDict.find(id);
    if (it == itemMaterialDict.end() || !ModelOf(id)) return;
    for (auto& [renderer, materials] : it->second)
        if (engine::Renderer* r = renderer.get()) r->setSharedMaterials(materials);
    itemMaterialDict.erase(it);
}

void ShopRenderModels::RefreshPropertyState() {
    if (!shown_) return;
    // Ownership is read afresh, and a record at level 0 does not count. The cards alone change
    // here: a dark model stays dark until ResetItemMaterial is called for it.
    ownerIdList.clear();
    for (const auto& u : DataManager::Instance().GetUserItemsByType(modelType))
        if (u.itemLevel > 0) ownerIdList.push_back(u.id);
    for (auto& [id, card] : propertyItemDict)
        if (ShopItem* c = card.get()) c->SetState(ShopRules::StateOf(id));
}

// ---- the drag

void ShopRenderModels::StopTweens() {
    // A paused snap would never resume: the drag takes the row from where it stands.
    for (auto& [id, model] : modelGoDict)
        if (GameObject* m = model.get()) engine::Tweening::Kill(m->transform());
    for (auto& [id, card] : propertyItemDict)
        if (ShopItem* c = card.get()) engine::Tweening::Kill(c->transform());
}

void ShopRenderModels::BeginSlide(engine::Vec2 position) {
    slidePrevX = position.x;
    StopTweens();
}

void ShopRenderModels::Slide(engine::Vec2 position) {
    if (modelIdList.empty()) return;
    // A fifth of the screen width moves the row by one model unit: on a screen 1080 wide, a drag
    // of 216 pixels to the left gives d = 1 and lowers the models' x by 1.
    const float w5 = static_cast<float>(engine::Screen::width() / 5);
    const float d = (slidePrevX - position.x) / w5;
    for (auto& [id, model] : modelGoDict)
        SetX(model.get(), X(model.get()) - d);
    slidePrevX = position.x;

    // Both calls may run in one event. They reorder the ends without starting tweens, and the
    // currentId they step is replaced further down by the nearest model's id, if there is one.
    if (X(ModelOf(modelIdList.front())) < space) NextPage(true);
    if (X(ModelOf(modelIdList.back())) > -space) PrevPage(true);

    const int nearest = NearestToMiddle();
    for (auto& [id, model] : modelGoDict) {
        GameObject* m = model.get();
        const float ax = std::abs(X(m));
        if (!m || ax > space) continue;
        // The scale falls evenly away from the middle: 1.4 at x 0, 1.1 at 1.4 and 0.8 at 2.8.
        // Models farther out keep the scale they have.
        const float s = maxModelSize.x - (ax / space) * (maxModelSize.x - minModelSize.x);
        m->transform()->setLocalScale(Vec3(s));
    }
    // d is in model units and has to be converted for the canvas: d = 1.4 is half a space, so the
    // cards move by half a canvas width, 540 of 1080.
    for (auto& [id, card] : propertyItemDict)
        if (ShopItem* c = card.get())
            SetX(c->gameObject(), X(c->gameObject()) - d / space * canvasWidth);
    if (nearest == 0) return;
    currentId = nearest;
    if (std::find(slidedItemIdList.begin(), slidedItemIdList.end(), currentId) ==
        slidedItemIdList.end())
        slidedItemIdList.push_back(currentId);
}

void ShopRenderModels::EndSlide(engine::Vec2) {
    const int nearest = NearestToMiddle();
    if (nearest == 0) return;
    currentId = nearest;
    // Shifting the whole row by the same amount keeps its spacing: if the nearest model is at 0.9,
    // it goes to 0 and its right neighbour from 3.7 to 2.8. The cards' shift is taken from the
    // card's own x.
    TweenRowTo(nearest, -X(ModelOf(nearest)), -X(CardOf(nearest)), kSnapSeconds);
}

void ShopRenderModels::TweenRowTo(int id, float modelShift, float cardShift, float seconds) {
    for (auto& [mid, model] : modelGoDict) {
        GameObject* m = model.get();
        if (!m) continue;
        engine::TweenLocalMoveX(m->transform(), X(m) + modelShift, seconds);
        // The scale change takes kSnapSeconds even when the row itself moves for the longer
        // kPageSeconds.
        engine::TweenScale(m->transform(), mid == id ? maxModelSize : minModelSize, kSnapSeconds);
    }
    for (auto& [cid, card] : propertyItemDict)
        if (ShopItem* c = card.get())
            engine::TweenLocalMoveX(c->transform(), X(c->gameObject()) + cardShift, seconds);
}

int ShopRenderModels::NearestToMiddle() const {
    int best = 0;
    float bestX = kNearLimit;
    for (int id : modelIdList) {
        const GameObject* m = ModelOf(id);
        if (!m) continue;
        const float ax = std::abs(X(m));
        if (ax < bestX) {
            bestX = ax;
            best = id;
        }
    }
    return best;
}

// ---- wrap-around

int ShopRenderModels::NextId(int id) const {
    // Stepping by 1 relies on the tab's ids being ascending and without gaps. With ids 11 to 15,
    // the one after 15 is 11.
    if (oriModelIdList.empty()) return id;
    return id + 1 > oriModelIdList.back() ? oriModelIdList.front() : id + 1;
}

int ShopRenderModels::PrevId(int id) const {
    if (oriModelIdList.empty()) return id;
    return id - 1 < oriModelIdList.front() ? oriModelIdList.back() : id - 1;
}

void ShopRenderModels::NextPage(bool slider) {
    if (modelIdList.empty()) return;
    const auto at = std::find(modelIdList.begin(), modelIdList.end(), currentId);
    // Counts the ids to the right of the current one and refills that side before stepping. In
    // [5,1,2,3,4] with 3 current there is one, so 5 goes behind 4, and 4 becomes current with 5 on
    // its right.
    if (modelIdList.end() - at - 1 < 2) MoveFirstToLast();
    currentId = NextId(currentId);
    // With slider set, the drag is already moving the row, so no tween is started.
    if (!slider) TweenRowTo(currentId, -space, -canvasWidth, kPageSeconds);
}

void ShopRenderModels::PrevPage(bool slider) {
    if (modelIdList.empty()) return;
    const auto at = std::find(modelIdList.begin(), modelIdList.end(), currentId);
    // The mirror case: in [1,2,3,4,5] with 2 current, 5 moves to the front, and 1 becomes current
    // with 5 on its left.
    if (at - modelIdList.begin() < 2) MoveLastToFirst();
    currentId = PrevId(currentId);
    if (!slider) TweenRowTo(currentId, space, canvasWidth, kPageSeconds);
}

void ShopRenderModels::MoveFirstToLast() {
    const int id = modelIdList.front();
    modelIdList.erase(modelIdList.begin());
    modelIdList.push_back(id);
    // The row is a rotation of the tab's order, so PrevId names the item that now stands just left
    // of the moved one. In [3,1,2] with 2 at x 2.8, 3 goes to 5.6 and its card one canvas width
    // beyond the card of 2.
    const int neighbour = PrevId(id);
    if (GameObject* m = ModelOf(id)) {
        const GameObject* n = ModelOf(neighbour);
        const Vec3 p = n ? n->transform()->localPosition() : Vec3(0);
        m->transform()->setLocalPosition({p.x + space, p.y, p.z});
    }
    SetX(CardOf(id), X(CardOf(neighbour)) + canvasWidth);
}

void ShopRenderModels::MoveLastToFirst() {
    const int id = modelIdList.back();
    modelIdList.pop_back();
    modelIdList.insert(modelIdList.begin(), id);
    // Here the neighbour is on the right, so the moved item is placed one step to the left of it.
    const int neighbour = NextId(id);
    if (GameObject* m = ModelOf(id)) {
        const GameObject* n = ModelOf(neighbour);
        const Vec3 p = n ? n->transform()->localPosition() : Vec3(0);
        m->transform()->setLocalPosition({p.x - space, p.y, p.z});
    }
    SetX(CardOf(id), X(CardOf(neighbour)) - canvasWidth);
}

// ---- teardown

void ShopRenderModels::Clear() {
    // The copies and cards are destroyed while the maps can still reach them. currentId and
    // slidedItemIdList are kept on purpose for the next tab and for Quit.
    for (auto& [id, model] : modelGoDict)
        if (GameObject* m = model.get()) engine::Destroy(m);
    for (auto& [id, card] : propertyItemDict)
        if (ShopItem* c = card.get()) engine::Destroy(c->gameObject());
    modelGoDict.clear();
    propertyItemDict.clear();
    itemMaterialDict.clear();
    oriModelIdList.clear();
    modelIdList.clear();
    ownerIdList.clear();
    shown_ = false;
    PanelParts::SetShown(cameraGo, false);
}

void ShopRenderModels::Quit() {
    Clear();
    // The ids are taken out of the member first, so the loop walks a list that nothing called from
    // it can change.
    const std::vector<int> seen = std::move(slidedItemIdList);
    slidedItemIdList.clear();
    if (ShopPanel* panel = ShopPanel::Instance())
        for (int id : seen)
            panel->RemoveUnlockUavReddot(id);
}
