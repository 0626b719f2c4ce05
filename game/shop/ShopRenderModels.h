#pragma once
// The shop's carousel: one row of item models in front of the preview camera and, under them on
// the canvas, one card per model that moves with it. The item in the middle is current and drawn
// larger; a drag slides the row, a release snaps it to the model nearest the middle, and ids are
// moved from one end of the row to the other so the current item keeps a neighbour on each side.
// Models of items still locked by progress are drawn dark.
#include <map>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

class ShopItem;

class ShopRenderModels : public engine::ComponentOf<ShopRenderModels> {
  public:
    // The item in the middle; kept between carousels.
    static int currentId;
    static int CurrentId() { return currentId; }

    engine::Ref<engine::GameObject> cameraGo;     // child "camera"
    engine::Ref<engine::GameObject> modelParent;  // child "model"
    int modelType = 0;
    std::vector<int> oriModelIdList;
    std::vector<int> modelIdList;  // display order, left to right
    std::vector<int> ownerIdList;
    std::map<int, engine::Ref<engine::GameObject>> modelGoDict;
    std::map<int, engine::Ref<ShopItem>> propertyItemDict;
    engine::Vec3 minModelSize{0.8f, 0.8f, 0.8f};
    engine::Vec3 maxModelSize{1.4f, 1.4f, 1.4f};
    float space = 2.8f;
    float canvasWidth = 1080;
    // Where cards are made and from what; the shop panel sets both.
    engine::Ref<engine::GameObject> itemParent;
    engine::Ref<engine::GameObject> itemTemplate;
    std::vector<int> slidedItemIdList;
    float slidePrevX = 0;

    void Awake() override;

    void ShowModels(int type, std::vector<int> ids, std::vector<int> owned, int current);
    void RefreshPropertyState();
    ShopItem* GetShopItem(int id) const;
    void BeginSlide(engine::Vec2 position);
    void Slide(engine::Vec2 position);
    void EndSlide(engine::Vec2 position);
    void NextPage(bool slider);
    void PrevPage(bool slider);
    void ResetItemMaterial(int id);
    void Clear();
    void Quit();

    // The model and the card of an id (null when there is none).
    engine::GameObject* ModelOf(int id) const;
    engine::GameObject* CardOf(int id) const;

  private:
    struct Remembered {
        engine::Ref<engine::Renderer> renderer;
        std::vector<std::shared_ptr<engine::Material>> materials;
    };

    void MoveFirstToLast();
    void MoveLastToFirst();
    int NextId(int id) const;
    int PrevId(int id) const;
    // The id whose model is nearest the middle (|x| below 100, the first on a tie); 0 if none.
    int NearestToMiddle() const;
    void Darken(int id, engine::GameObject& model);
    void StopTweens();
    // Tweens the row so the model of `id` comes to the middle, with the scales to match.
    void TweenRowTo(int id, float modelShift, float cardShift, float seconds);

    // Each darkened renderer of an item with the materials it had.
    std::map<int, std::vector<Remembered>> itemMaterialDict;
    bool shown_ = false;
};
