// Troop: the value record of one fighting unit, the figures of each kind, and the six kind
// presets built from them.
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

// What a troop of each kind starts with, the same on both sides: its hit points and the damage
// of one strike (a suporte never strikes; its attack is the blow that an opposing front suporte
// takes from it).
struct KindFigures {
    int32_t hp;
    int32_t attack;
};
inline constexpr KindFigures CURTO_FIGURES{500, 50};
inline constexpr KindFigures LONGO_FIGURES{400, 35};
inline constexpr KindFigures SUPORTE_FIGURES{100, 100};
// The figures of `kind`; all 0 for a code that is no kind.
constexpr KindFigures figuresOf(TroopKind kind) {
    switch (kind) {
    case KIND_CURTO:
        return CURTO_FIGURES;
    case KIND_LONGO:
        return LONGO_FIGURES;
    case KIND_SUPORTE:
        return SUPORTE_FIGURES;
    default:
        return {0, 0};
    }
}

// How far each kind fights, in pixels along the lane. A front curto or longo strikes the
// opposing front when the gap between the two fronts is at most its reach; a front suporte takes
// the opposing front's blow within its reach.
inline constexpr int CURTO_REACH = 50;
inline constexpr int LONGO_REACH = 150;
inline constexpr int SUPORTE_REACH = 50;
// The troop right behind its front: a longo strikes over its front at an opposing front at most
// this far away; a suporte heals its front when at most this far behind it.
inline constexpr int SECOND_LONGO_REACH = 100;
inline constexpr int HEAL_REACH = 50;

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
