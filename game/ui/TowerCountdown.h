#pragma once
// The big digit of the tower clock's last ten seconds. It shows the clock's own second (the one
// the clock text shows), so a clock held by a panel holds the digit too.
#include <functional>

#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/ui/Text.h"

// The digit for a clock reading: its second as the clock text rounds it, kept within 0-9.
int CountdownDigit(float clockSeconds);

// Shows `text` and, each time the digit changes, writes it at full size and shrinks it to 0.7
// over a second. Runs until stopped (the clock's owner hides the text when it stops it).
engine::Routine PlayCountdown(engine::Ref<engine::Text> text, std::function<float()> clock);
