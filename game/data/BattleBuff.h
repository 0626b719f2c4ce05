#pragma once
// A chest buff of the running battle. The battle creates them; the data manager keeps the
// active ones so every battle piece sees the same list.
enum class BUFF_TYPE : int { DoubleHit = 0, ThrothroughSheild = 1 };

class BattleBuff {
  public:
    BattleBuff() = default;
    explicit BattleBuff(BUFF_TYPE type) : buffType(type) {}

    BUFF_TYPE buffType = BUFF_TYPE::DoubleHit;
    int buffStartTime = 0;  // kept for the record; nothing reads it
};
