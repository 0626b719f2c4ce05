#pragma once
// Fills the text element on its own object from `translateKey` once, at creation.
#include <string>

#include "engine/core/Component.h"

namespace Quorl_Framework {

class TranslateText : public engine::ComponentOf<TranslateText> {
  public:
    std::string translateKey;

    void Awake() override;
};

}  // namespace Quorl_Framework
