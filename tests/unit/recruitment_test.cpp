// Recruitment and deployment: the buy buttons, prices and money limits, the full reserve, the
// reserve countdown and deployment at x = 70.
#include "app/Match.h"
#include "app/Recruitment.h"
#include "tests/support/TestEvents.h"
#include "troop_lines.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

namespace {

using namespace testlines;

// Both edges of a rectangle belong to it: 115 and 205 hit the first button, 114 and 206 miss it.
// The gaps between buttons, such as 206 to 216, choose nothing.
TEST(BuyButtons, RectanglesAndGaps) {
    const struct {
        int x, y;
        int chosen; // -1: nothing chosen
    } cases[] = {
        {115, 400, 1},  {205, 500, 1},  {160, 450, 1},  {217, 400, 2},  {305, 500, 2},
        {260, 450, 2},  {317, 400, 3},  {405, 500, 3},  {360, 450, 3},  {114, 450, -1},
        {206, 450, -1}, {216, 450, -1}, {306, 450, -1}, {316, 450, -1}, {406, 450, -1},
        {160, 399, -1}, {160, 501, -1}, {0, 0, -1},     {450, 250, -1},
    };
    for (const auto& c : cases) {
        // Starting from both 0 and 2 shows that a miss leaves the earlier choice alone: a hit test
        // that cleared the choice would pass with 0 but fail with 2.
        for (int before : {0, 2}) {
            int pendingBuy = before;
            buyButtonHitTest(c.x, c.y, pendingBuy);
            EXPECT_EQ(pendingBuy, c.chosen < 0 ? before : c.chosen)
                << "(" << c.x << ", " << c.y << ") with " << before << " pending";
        }
    }
}

// There is a single pending choice, not a queue. A later release over a button replaces it, a
// release elsewhere keeps it, and presses and moves do not touch it.
TEST(BuyButtons, OnlyReleasesOfAnyButtonCountAndTheLastOneWins) {
    Match match;
    bool quit = false;
    handleMatchEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_DOWN, 160, 450), match, quit);
    EXPECT_EQ(match.pendingBuy, 0);
    handleMatchEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_AXES, 160, 450), match, quit);
    EXPECT_EQ(match.pendingBuy, 0);
    handleMatchEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 160, 450, 3), match, quit);
    EXPECT_EQ(match.pendingBuy, 1);
    handleMatchEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 360, 450, 2), match, quit);
    EXPECT_EQ(match.pendingBuy, 3);
    handleMatchEvent(mouseEvent(ALLEGRO_EVENT_MOUSE_BUTTON_UP, 600, 100), match, quit);
    EXPECT_EQ(match.pendingBuy, 3);
    EXPECT_FALSE(quit);

    // 100 would pay for the curto chosen first as well, so one troop in the reserve and 80 left
    // show that only the last choice, a suporte at 20, was bought.
    match.player.money = 100;
    buyOrDeploy(match);
    ASSERT_EQ(match.reserveLine.count, 1);
    EXPECT_EQ(match.reserveLine.head->troop.kind, KIND_SUPORTE);
    EXPECT_EQ(match.player.money, 80);

    ALLEGRO_EVENT close{};
    close.type = ALLEGRO_EVENT_DISPLAY_CLOSE;
    handleMatchEvent(close, match, quit);
    EXPECT_TRUE(quit);
}

// Money equal to the price is enough and one less is refused without a charge, as with 25 and 24
// for a curto. The pending choice is cleared either way, so a refused purchase is not retried on
// the next call.
TEST(Purchase, PricesCountdownsAndMoneyLimits) {
    const struct {
        int kind;
        int money;
        bool bought;
        int moneyAfter;
        int countdown;
        int hp;
    } cases[] = {
        {KIND_CURTO, 25, true, 0, 7, 500},     {KIND_CURTO, 24, false, 24, 0, 0},
        {KIND_CURTO, 1000, true, 975, 7, 500}, {KIND_LONGO, 50, true, 0, 12, 400},
        {KIND_LONGO, 49, false, 49, 0, 0},     {KIND_SUPORTE, 20, true, 0, 12, 100},
        {KIND_SUPORTE, 19, false, 19, 0, 0},   {KIND_SUPORTE, 0, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " money " << c.money);
        Match match;
        match.player.money = c.money;
        match.pendingBuy = c.kind;
        buyOrDeploy(match);
        EXPECT_EQ(match.pendingBuy, 0);
        EXPECT_EQ(match.player.money, c.moneyAfter);
        ASSERT_EQ(match.reserveLine.count, c.bought ? 1 : 0);
        if (c.bought) {
            const Troop& bought = match.reserveLine.tail->troop;
            EXPECT_EQ(bought.kind, c.kind);
            // Still the full value: the call that buys a troop does not also count it down.
            EXPECT_EQ(bought.countdown, c.countdown);
            EXPECT_EQ(bought.hp, c.hp);
            // The casts give all three branches one type, so the reference names the template
            // inside the match and the check below sees what the purchase wrote there.
            const Troop& kindTemplate =
                c.kind == KIND_CURTO   ? static_cast<const Troop&>(match.curtoTemplate)
                : c.kind == KIND_LONGO ? static_cast<const Troop&>(match.longoTemplate)
                                       : static_cast<const Troop&>(match.suporteTemplate);
            EXPECT_EQ(kindTemplate.countdown, c.countdown); // written into the template
        }
    }
}

TEST(Purchase, FullReserveRefusesWithoutChargingAndStillHoldsTheCountdown) {
    for (int kind : {KIND_CURTO, KIND_LONGO, KIND_SUPORTE}) {
        SCOPED_TRACE(testing::Message() << "kind " << kind);
        Match match;
        // Four troops fill the reserve. Their countdowns of 5 to 8 differ, so the checks on head
        // and tail would notice a troop that was replaced or counted down.
        for (int i = 0; i < 4; ++i) {
            Troop waiting = troopAt(KIND_CURTO, 0);
            waiting.countdown = 5 + i;
            fill(match.reserveLine, {waiting});
        }
        // Enough for any of the three kinds, so only the full reserve can be the reason for the
        // refusal.
        match.player.money = 100;
        match.pendingBuy = kind;
        buyOrDeploy(match);
        EXPECT_EQ(match.reserveLine.count, 4);
        EXPECT_EQ(match.player.money, 100);
        EXPECT_EQ(match.reserveLine.head->troop.countdown, 5);
        EXPECT_EQ(match.reserveLine.tail->troop.countdown, 8);
        EXPECT_EQ(match.pendingBuy, 0);
    }
}

// A call with a pending choice spends its turn on the purchase, even a failed one, and skips the
// countdown. The choice is then gone, so the next call counts again: 3, 3, 2.
TEST(Purchase, ARefusedPurchaseStillHoldsTheCountdown) {
    Match match;
    Troop waiting = troopAt(KIND_CURTO, 0);
    waiting.countdown = 3;
    fill(match.reserveLine, {waiting});
    match.player.money = 10;
    match.pendingBuy = KIND_LONGO;
    buyOrDeploy(match);
    EXPECT_EQ(match.reserveLine.head->troop.countdown, 3);
    EXPECT_EQ(match.player.money, 10);
    buyOrDeploy(match);
    EXPECT_EQ(match.reserveLine.head->troop.countdown, 2);
}

// The check and the countdown are one step, so calling it changes the reserve. A head at 1 drops
// to 0 but is reported ready only on the next call; at 0 or below it is ready and no longer
// changes. That extra call is why a countdown of 7 takes eight calls to deploy.
TEST(Reserve, FrontReadyCountsDownOnlyTheHead) {
    const struct {
        int countdown;
        bool ready;
        int after;
    } cases[] = {{12, false, 11}, {2, false, 1}, {1, false, 0}, {0, true, 0}, {-3, true, -3}};
    for (const auto& c : cases) {
        ReserveLine reserve(4);
        Troop head = troopAt(KIND_CURTO, 0), next = troopAt(KIND_LONGO, 0);
        head.countdown = c.countdown;
        next.countdown = 12;
        fill(reserve, {head, next});
        EXPECT_EQ(reserve.frontReady(), c.ready) << "countdown " << c.countdown;
        EXPECT_EQ(reserve.head->troop.countdown, c.after);
        EXPECT_EQ(reserve.tail->troop.countdown, 12);
    }
    // With no head to count down, an empty reserve simply answers not ready.
    ReserveLine empty(4);
    EXPECT_FALSE(empty.frontReady());
}

// The player's line takes five troops. A ready head facing a full line stays in the reserve at 0,
// and a head that is not ready keeps counting down meanwhile, from 3 to 2. At most one troop
// enters per call.
TEST(Deploy, ReadyHeadEntersAtTheBackOfTheLineWhenThereIsRoom) {
    const struct {
        int inLine;
        int countdown;
        bool deploys;
        int countdownAfter;
    } cases[] = {
        {0, 0, true, 0}, {4, 0, true, 0}, {5, 0, false, 0}, {5, 3, false, 2}, {0, 1, false, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.inLine << " in line, countdown " << c.countdown);
        Match match;
        for (int i = 0; i < c.inLine; ++i)
            fill(match.playerLine, {troopAt(KIND_CURTO, 500 - 50 * i)});
        // A position far from the entry, so the check on x below passes only if deployment sets
        // it.
        Troop waiting = troopAt(KIND_LONGO, 12345);
        waiting.countdown = c.countdown;
        fill(match.reserveLine, {waiting, troopAt(KIND_CURTO, 0)});
        // Nothing is pending in this new match, so the call goes to the countdown and deployment
        // instead of a purchase.
        buyOrDeploy(match);
        EXPECT_EQ(match.playerLine.count, c.inLine + (c.deploys ? 1 : 0));
        EXPECT_EQ(match.reserveLine.count, c.deploys ? 1 : 2);
        if (c.deploys) {
            EXPECT_EQ(match.playerLine.tail->troop.kind, KIND_LONGO);
            EXPECT_EQ(match.playerLine.tail->troop.x, PLAYER_ENTRY_X);
            EXPECT_EQ(match.reserveLine.head->troop.kind, KIND_CURTO);
        } else {
            EXPECT_EQ(match.reserveLine.head->troop.countdown, c.countdownAfter);
        }
    }
}

} // namespace
