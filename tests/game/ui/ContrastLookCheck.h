#pragma once
// What the tests of the high-contrast texts look for: whether a text wears the look (an enabled,
// opaque outline at the look's reach) and stands 4.5:1 or more from it.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/Shadow.h"
#include "engine/ui/Text.h"
#include "game/ui/HighContrastHud.h"

namespace contrastcheck {

inline bool WearsTheLook(const engine::Text& t) {
    const auto* s = t.gameObject()->GetComponent<engine::Shadow>();
    return s && s->enabled() && s->outline && s->effectColor.a == 1.0f &&
           s->effectDistance ==
               engine::Vec2(HighContrastHud::kOutlineReach, -HighContrastHud::kOutlineReach);
}

// The text wears the look and stands out from its outline.
inline void ExpectOutlined(const engine::Text& t, const std::string& what) {
    ASSERT_TRUE(WearsTheLook(t)) << what;
    const auto* s = t.gameObject()->GetComponent<engine::Shadow>();
    EXPECT_GE(HighContrastHud::ContrastRatio(t.color, s->effectColor), 4.5f)
        << what << " " << t.color.r << "," << t.color.g << "," << t.color.b;
}

}  // namespace contrastcheck
