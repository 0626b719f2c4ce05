#pragma once
// The "i" button of a prize draw (the reward wheel, the chest). It opens a card with the chance
// of every prize, counted from the same table and rule the draw itself uses.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

class OddsInfo : public engine::ComponentOf<OddsInfo> {
  public:
    // Which draw: "wheel" (the finish panel's reward wheel) or "chest".
    std::string table;

    void Awake() override;
    void OnDisable() override;

    void Toggle();
    void Close();
    bool IsOpen() const;

    // The card's title and one line per prize ("x3   31%", "Double Damage   40%"); the wheel's
    // sectors that pay the same multiplier share one line. Empty for an unknown table.
    static std::string Title(const std::string& table);
    static std::vector<std::string> Lines(const std::string& table);

  private:
    engine::Ref<engine::Button> button_;
    engine::Ref<engine::Button> card_;
    engine::Ref<engine::Text> title_;
    engine::Ref<engine::Text> rows_;
};
