#pragma once
// Fills the text element on its own object from `translateKey` at creation, and again whenever
// the player changes the language.
#include <string>

#include "engine/core/Component.h"

namespace Quorl_Framework {

class TranslateText : public engine::ComponentOf<TranslateText> {
  public:
    std::string translateKey;

    void Awake() override;
    void OnDestroy() override;

    // Fills every created TranslateText again from the current language.
    static void RefreshAll();

  private:
    void Fill();
};

}  // namespace Quorl_Framework
