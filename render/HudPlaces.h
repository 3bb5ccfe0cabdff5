// Where the battlefield's fixed pieces are drawn: the head-up display's numbers (the player's
// money, both bases' hit points and the match time, each text centred on its x with its top at
// its y) and the reserve row along the bottom right, where bought troops wait with their
// countdowns over them. The tests that look at these places in screenshots read them from here,
// through the file the build makes of the game's headers (cmake/ScreenPlaces.cmake), and so does
// tools/art/make_art.py, which draws the battlefield's plates around them: a place moved here
// moves in the tests and, once the art is made again, in the pictures. The data files' test
// (tests/loading/assets_test.cpp) includes this header and checks that the shipped battlefield
// has its plates under these places.
#pragma once

inline constexpr int MONEY_X = 83;
inline constexpr int MONEY_Y = 205;
inline constexpr int PLAYER_BASE_X = 77;
inline constexpr int ENEMY_BASE_X = 830;
inline constexpr int BASE_Y = 97;
inline constexpr int TIME_X = 450;
inline constexpr int TIME_Y = 5;

// The reserve's head (next to deploy) is the rightmost; each troop behind it stands RESERVE_STEP
// further left. A reserved troop's sprite has its top left at (x, RESERVE_Y) and its countdown
// is centred at x + RESERVE_LABEL_DX with its top at RESERVE_LABEL_Y.
inline constexpr int RESERVE_HEAD_X = 723;
inline constexpr int RESERVE_STEP = 95;
inline constexpr int RESERVE_Y = 427;
inline constexpr int RESERVE_LABEL_DX = 27;
inline constexpr int RESERVE_LABEL_Y = 400;
