// Recruitment and deployment: the three buy buttons at the bottom of the battlefield, the
// purchase, and the reserve's countdown that lets bought troops into the lane at x = 70.
#pragma once

struct Match;

inline constexpr int PLAYER_ENTRY_X = 70;

// Records in `pendingBuy` the kind of the buy button under (x, y), if any; a later release in
// the same drain replaces an earlier choice.
void buyButtonHitTest(int x, int y, int& pendingBuy);

// Once per iteration: carries out the recorded purchase, or else runs the reserve countdown
// and deploys its head. Leaves `pendingBuy` at 0.
void buyOrDeploy(Match& match);
