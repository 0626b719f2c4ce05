#pragma once
// The toast on screen: the background grows, the text slides in from the right, rests and slides
// out to the left, and the tip hides itself (3.5 s in all).
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class TipItem : public engine::ComponentOf<TipItem> {
  public:
    float canvasWidth = 1080;
    engine::Ref<engine::Image> bgImage;
    engine::Ref<engine::Text> contentText;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    engine::Sequence sequence_;
};
