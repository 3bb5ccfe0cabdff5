// The frames of one frame-loop iteration, as the flips show them: exactly two, the first with
// every lane troop in pose A, the second in pose B, each drawn background, money, base hit
// points, troops, time. Every layer is made to cover part of the layer drawn before it: the
// numbers are written in a font of solid blocks 100 x 120, the sprites are solid colours, so
// one pixel tells which of two layers came last.
#include "RenderTestSupport.h"
#include "app/FrameLoop.h"
#include "app/Match.h"
#include "app/MatchClock.h"
#include "screen_recorder.h"

#include <allegro5/allegro_font.h>

#include <cstdio>
#include <string>
#include <vector>

namespace rendertest {
namespace {

constexpr int GLYPH_W = 100, GLYPH_H = 120;

// A font whose glyphs for '-' and '0' to ':' are solid white blocks: text in it is a row of
// blocks of the text's colour.
ALLEGRO_FONT* blockFont() {
    constexpr int glyphs = 12;
    ALLEGRO_BITMAP* sheet = solidBitmap(1 + glyphs * (GLYPH_W + 1), GLYPH_H + 2, {255, 0, 255});
    ALLEGRO_STATE state;
    al_store_state(&state, ALLEGRO_STATE_TARGET_BITMAP);
    al_set_target_bitmap(sheet);
    for (int i = 0; i < glyphs; ++i) {
        al_set_clipping_rectangle(1 + i * (GLYPH_W + 1), 1, GLYPH_W, GLYPH_H);
        al_clear_to_color(al_map_rgb(255, 255, 255));
    }
    al_restore_state(&state);
    int ranges[] = {'-', '-', '0', ':'};
    ALLEGRO_FONT* font = al_grab_font_from_bitmap(sheet, 2, ranges);
    al_destroy_bitmap(sheet);
    return font;
}

constexpr Rgb GROUND{128, 128, 128};
constexpr Rgb YELLOW{255, 255, 0}, BLACK{0, 0, 0};
constexpr Rgb PLAYER_POSE1{0, 200, 0}, PLAYER_POSE2{0, 200, 200}, PLAYER_ATTACK{200, 0, 200};
constexpr Rgb ENEMY_POSE1{200, 100, 0}, ENEMY_POSE2{100, 50, 150}, ENEMY_ATTACK{250, 150, 150};

// The colours at the probe points of a frame, as one line of text.
struct Probe {
    const char* what;
    int x, y;
};
// Where each layer covers the one before it (the numbers' blocks: money 33..132 x 205..324,
// the player's base 27..126 x 97..216, the time 300..599 x 5..124; the troops' sprites 30 x 40
// in pose A at y 100, pose B 32 x 42 at y 98, attack 34 x 44 at y 100).
constexpr Probe PROBES[] = {
    {"ground", 5, 480},           // background only
    {"money", 100, 280},          // money over the background
    {"base over money", 80, 210}, // base hit points over the money
    {"follower over base", 50, 130},
    {"front", 210, 130}, // the player's front, which strikes
    {"enemy below time", 410, 130},
    {"time over enemy", 410, 110},
};

std::string colourName(Rgb c) {
    const struct {
        Rgb colour;
        const char* name;
    } names[] = {{GROUND, "ground"},
                 {YELLOW, "yellow"},
                 {BLACK, "black"},
                 {PLAYER_POSE1, "player pose 1"},
                 {PLAYER_POSE2, "player pose 2"},
                 {PLAYER_ATTACK, "player attack"},
                 {ENEMY_POSE1, "enemy pose 1"},
                 {ENEMY_POSE2, "enemy pose 2"},
                 {ENEMY_ATTACK, "enemy attack"}};
    for (const auto& n : names)
        if (n.colour == c) return n.name;
    char text[24];
    std::snprintf(text, sizeof text, "(%d,%d,%d)", c.r, c.g, c.b);
    return text;
}

std::string describeMatchFrame(ALLEGRO_BITMAP* target) {
    const Frame frame(target);
    std::string text;
    for (const Probe& p : PROBES)
        text += std::string(p.what) + ": " + colourName(frame.at(p.x, p.y)) + "; ";
    return text;
}

class MatchFramesTest : public StageTest {
  protected:
    static inline ALLEGRO_FONT* blocks = nullptr;
    static inline ALLEGRO_BITMAP* ground = nullptr;
    static void SetUpTestSuite() {
        StageTest::SetUpTestSuite();
        if (!blocks) {
            blocks = blockFont();
            ground = solidBitmap(FRAME_W, FRAME_H, GROUND);
        }
    }
};

TEST_F(MatchFramesTest, AnIterationFlipsPoseAThenPoseBEachLayeredBackgroundMoneyBaseTroopsTime) {
    ASSERT_NE(blocks, nullptr);
    ALLEGRO_BITMAP* player[] = {solidBitmap(30, 40, PLAYER_POSE1),
                                solidBitmap(32, 42, PLAYER_POSE2),
                                solidBitmap(34, 44, PLAYER_ATTACK)};
    ALLEGRO_BITMAP* enemy[] = {solidBitmap(30, 40, ENEMY_POSE1), solidBitmap(32, 42, ENEMY_POSE2),
                               solidBitmap(34, 44, ENEMY_ATTACK)};
    const TroopLook playerSprites{player[0], player[1], player[2], nullptr};
    const TroopLook enemySprites{enemy[0], enemy[1], enemy[2], nullptr};

    stage->background = ground;
    stage->font = blocks;
    stage->fallbackFont = nullptr; // troop labels stay undrawn
    Match match;
    match.player.largeFont = blocks;
    match.player.smallFont = blocks;
    match.enemy.smallFont = blocks;
    match.player.money = 7;
    match.player.baseHp = 7;
    match.enemy.baseHp = 7;
    // The front strikes (attack sprite in pose B); the follower and the enemy walk.
    addTroop(match.playerLine, troopAt(KIND_CURTO, 200).attacking().look(playerSprites));
    addTroop(match.playerLine, troopAt(KIND_CURTO, 40).look(playerSprites));
    addTroop(match.enemyLine, troopAt(KIND_CURTO, 400).look(enemySprites));
    resetMatchStartAt(calendarSeconds(), calendarSeconds()); // the time reads 0:0 (three blocks)

    const std::string hud = "ground: ground; money: yellow; base over money: black; ";
    const std::vector<std::string> expected = {
        hud + "follower over base: player pose 1; front: player pose 1; "
              "enemy below time: enemy pose 1; time over enemy: black; ",
        hud + "follower over base: player pose 2; front: player attack; "
              "enemy below time: enemy pose 2; time over enemy: black; ",
    };
    {
        ScreenRecorder recorder(describeMatchFrame);
        bool quitRequested = false;
        ALLEGRO_EVENT_QUEUE* noQueue = nullptr;
        runFrameLoopIteration(*stage, match, nullptr, noQueue, quitRequested);
        EXPECT_EQ(recorder.flips(), 2);
        EXPECT_EQ(recorder.log(), expected);
        EXPECT_FALSE(quitRequested);
    }
    for (ALLEGRO_BITMAP* b : player)
        al_destroy_bitmap(b);
    for (ALLEGRO_BITMAP* b : enemy)
        al_destroy_bitmap(b);
}

} // namespace
} // namespace rendertest
