// Side: what belongs to one player as a whole — the base's hit points, the money, and the two
// fonts the head-up display writes that side's numbers in. The player's side earns and spends;
// the computer's money stays 0.
#pragma once

#include <cstdint>

struct ALLEGRO_FONT;

inline constexpr int32_t BASE_START_HP = 10000;

struct Side {
    ALLEGRO_FONT* smallFont = nullptr; // 13 points: this side's base hit points
    ALLEGRO_FONT* largeFont = nullptr; // 30 points: the player's money
    int32_t baseHp = BASE_START_HP;
    int32_t money = 0;

    // Starts a side at full base and no money, and loads its two fonts.
    Side();
    // Back to the start of a match; the fonts are kept.
    void reset();
    // The base has fallen.
    bool isDefeated() const { return baseHp <= 0; }
};
