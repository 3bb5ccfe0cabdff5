// Troop construction and the six kind presets.
#include "battle/Troop.h"

#include "loading/AssetLoad.h"

namespace {

bool labelFontTried = false;
ALLEGRO_FONT* labelFont = nullptr;
int labelFontLoads = 0;

// Fills the numbers of one preset (its kind's figures and its own countdown) and loads its sprites
// in the order pose A, pose B, attack.
void preset(Troop& t, int kind, int countdown, const char* pose1, const char* pose2,
            const char* attackPose) {
    t.kind = kind;
    t.hp = figuresOf(kind).hp;
    t.attack = figuresOf(kind).attack;
    t.countdown = countdown;
    t.attacking = false;
    t.sprite1 = loadBitmapAsset(pose1);
    t.sprite2 = loadBitmapAsset(pose2);
    t.spriteAtk = loadBitmapAsset(attackPose);
}

} // namespace

ALLEGRO_FONT* sharedLabelFont() {
    // Tried once even when it fails, so a missing font file is reported once and the many
    // scratch troops of every iteration never touch the disk.
    if (!labelFontTried) {
        labelFontTried = true;
        ++labelFontLoads;
        labelFont = loadFontAsset(GAME_FONT_FILE, 10);
    }
    return labelFont;
}

int labelFontLoadCount() {
    return labelFontLoads;
}

Troop::Troop() : labelFont(sharedLabelFont()) {}

curto::curto() {
    preset(*this, KIND_CURTO, 10, "img_curto1.png", "img_curto2.png", "img_curto_atk1.png");
}
longo::longo() {
    preset(*this, KIND_LONGO, 50, "img_longo1.png", "img_longo2.png", "img_longo_atk1.png");
}
suporte::suporte() {
    preset(*this, KIND_SUPORTE, 50, "img_suporte1.png", "img_suporte2.png", "img_suporte_atk1.png");
}
Icurto::Icurto() {
    preset(*this, KIND_CURTO, 50, "img_Icurto1.png", "img_Icurto2.png", "img_Icurto_atk1.png");
}
Ilongo::Ilongo() {
    preset(*this, KIND_LONGO, 50, "img_Ilongo1.png", "img_Ilongo2.png", "img_Ilongo_atk1.png");
}
Isuporte::Isuporte() {
    preset(*this, KIND_SUPORTE, 50, "img_Isuporte1.png", "img_Isuporte2.png",
           "img_Isuporte_atk1.png");
}
