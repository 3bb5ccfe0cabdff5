// Recruitment and deployment: the three buy buttons at the bottom of the battlefield, the
// purchase, and the reserve's countdown that lets bought troops into the lane at x = 70.
#pragma once

struct Match;

inline constexpr int PLAYER_ENTRY_X = 70;

// Price of each kind and the reserve countdown a bought troop starts with.
inline constexpr int CURTO_COST = 25, CURTO_COUNTDOWN = 7;
inline constexpr int LONGO_COST = 50, LONGO_COUNTDOWN = 12;
inline constexpr int SUPORTE_COST = 20, SUPORTE_COUNTDOWN = 12;

// Records in `pendingBuy` the kind of the buy button under (x, y), if any; a later release in
// the same drain replaces an earlier choice.
void buyButtonHitTest(int x, int y, int& pendingBuy);

// Once per iteration: carries out the recorded purchase, or else runs the reserve countdown
// and deploys its head. Leaves `pendingBuy` at 0. A purchase that the reserve has no room for
// is refused and costs nothing.
void buyOrDeploy(Match& match);
