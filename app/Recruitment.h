// Recruitment and deployment: the three buy buttons at the bottom of the battlefield, the
// purchase, and the reserve's countdown that lets bought troops into the lane at x = 70.
#pragma once

#include "battle/Troop.h"
#include "screens/ScreenDrawing.h"

struct Match;

inline constexpr int PLAYER_ENTRY_X = 70;

// Price of each kind and the reserve countdown a bought troop starts with.
inline constexpr int CURTO_COST = 25, CURTO_COUNTDOWN = 7;
inline constexpr int LONGO_COST = 50, LONGO_COUNTDOWN = 12;
inline constexpr int SUPORTE_COST = 20, SUPORTE_COUNTDOWN = 12;

// The three buy buttons along the bottom edge of the battlefield, each with the kind it buys;
// bounds are inclusive, and the gaps between the buttons (x 206..216 and 306..316) do nothing.
// Their bottom, 500, is one past the window's last row (499): the buttons reach the window's
// edge, and a picture's rows end at 499. The tests that click them, and the art that draws them
// (tools/art/make_art.py), read their places from here.
struct BuyButton {
    TroopKind kind;
    ScreenButton area;
};
inline constexpr BuyButton BUY_BUTTONS[] = {
    {KIND_CURTO, {115, 205, 400, 500}},
    {KIND_LONGO, {217, 305, 400, 500}},
    {KIND_SUPORTE, {317, 405, 400, 500}},
};

// Records in `pendingBuy` the kind of the buy button under (x, y), if any; a later release in
// the same drain replaces an earlier choice.
void buyButtonHitTest(int x, int y, int& pendingBuy);

// Once per iteration: carries out the recorded purchase, or else runs the reserve countdown
// and deploys its head. Leaves `pendingBuy` at 0. A purchase that the reserve has no room for
// is refused and costs nothing.
void buyOrDeploy(Match& match);
