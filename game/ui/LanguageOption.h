#pragma once
// The settings panel's language row: one button per language, named by the entry field it reads
// ("en", "zh_cn") and captioned in its own language, so a player who cannot read the current
// one still finds theirs. The chosen one wears the look of the row's template "onimg", the
// others that of "offimg", and shows its "check" mark.
#include "engine/core/Component.h"
#include "game/framework/LanguageType.h"

class LanguageOption : public engine::ComponentOf<LanguageOption> {
  public:
    void Start() override;
    void Choose(Quorl_Framework::LanguageType language);

  private:
    void Draw();
};
