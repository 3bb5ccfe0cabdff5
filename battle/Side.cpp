// Side construction and reset.
#include "battle/Side.h"

#include "loading/AssetLoad.h"

Side::Side() {
    reset();
    // Loaded here rather than in reset(), so resetting a side loads no fonts again.
    smallFont = loadFontAsset(GAME_FONT_FILE, 13);
    largeFont = loadFontAsset(GAME_FONT_FILE, 30);
}

void Side::reset() {
    money = 0;
    baseHp = BASE_START_HP;
}
