// The one way tests place a troop: troopAt(kind, x) is a troop of that kind standing at x, with
// the hit points and attack that the game's presets give its kind (battle/Troop.h), not
// attacking, with no countdown and no pictures. Whatever a test needs otherwise it says after
// the place, e.g. troopAt(KIND_LONGO, 300).attacking().hp(250).look(sprites).
// Plain values: building one needs no Allegro start.
#pragma once

#include "battle/Troop.h"

// The pictures and label font a drawn troop carries; any of them may be null.
struct TroopLook {
    ALLEGRO_BITMAP* sprite1 = nullptr;
    ALLEGRO_BITMAP* sprite2 = nullptr;
    ALLEGRO_BITMAP* spriteAtk = nullptr;
    ALLEGRO_FONT* labelFont = nullptr;
};

// A troop being placed; it becomes the Troop wherever one is wanted.
class PlacedTroop {
  public:
    PlacedTroop(TroopKind kind, int32_t x) {
        troop_.kind = kind;
        troop_.x = x;
        troop_.hp = figuresOf(kind).hp;
        troop_.attack = figuresOf(kind).attack;
        troop_.attacking = false;
        look(TroopLook{});
    }
    PlacedTroop& attacking(bool on = true) {
        troop_.attacking = on;
        return *this;
    }
    PlacedTroop& hp(int32_t hp) {
        troop_.hp = hp;
        return *this;
    }
    PlacedTroop& countdown(int32_t countdown) {
        troop_.countdown = countdown;
        return *this;
    }
    PlacedTroop& look(const TroopLook& look) {
        troop_.sprite1 = look.sprite1;
        troop_.sprite2 = look.sprite2;
        troop_.spriteAtk = look.spriteAtk;
        troop_.labelFont = look.labelFont;
        return *this;
    }
    operator Troop() const { return troop_; }

  private:
    Troop troop_;
};

inline PlacedTroop troopAt(TroopKind kind, int32_t x) {
    return PlacedTroop(kind, x);
}
