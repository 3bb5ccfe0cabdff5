// Troop: the value record of one fighting unit, and the six kind presets.
//
// A troop is copied whole wherever it goes (template -> reserve -> lane), so it owns nothing:
// the three sprites belong to the template that loaded them and the label font is shared by
// every troop of the run. The kind "constructors" are tiny derived classes whose only job is
// to fill in a template; copying one into a queue keeps just the Troop part, which is all
// there is.
#pragma once

#include <cstdint>

struct ALLEGRO_BITMAP;
struct ALLEGRO_FONT;

// Kind codes as the rules and the renderer compare them.
using TroopKind = int;
inline constexpr TroopKind KIND_CURTO = 1;   // short-range melee
inline constexpr TroopKind KIND_LONGO = 2;   // long-range
inline constexpr TroopKind KIND_SUPORTE = 3; // support: heals the troop ahead

struct Troop {
    int32_t hp = 0;
    int32_t attack = 0;
    int32_t countdown = 0;
    int32_t x = 0;
    int32_t kind = 0;
    bool attacking = false;
    ALLEGRO_BITMAP* sprite1 = nullptr;
    ALLEGRO_BITMAP* sprite2 = nullptr;
    ALLEGRO_BITMAP* spriteAtk = nullptr;
    ALLEGRO_FONT* labelFont = nullptr;

    // Plain construction: only the shared label font is meaningful. Used for scratch records.
    Troop();
};

// The one 10-point label font, loaded by the first Troop ever constructed and kept for the run.
ALLEGRO_FONT* sharedLabelFont();
// How many times the label font has been asked of the loader (it must stay at most 1).
int labelFontLoadCount();

// The six presets. Each fills in the numbers of its kind and loads its three sprites.
struct curto : Troop {
    curto();
};
struct longo : Troop {
    longo();
};
struct suporte : Troop {
    suporte();
};
struct Icurto : Troop {
    Icurto();
};
struct Ilongo : Troop {
    Ilongo();
};
struct Isuporte : Troop {
    Isuporte();
};
