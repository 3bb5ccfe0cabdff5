// Recruitment and deployment: the buy buttons, the purchase, and the reserve's countdown.
#include "app/Recruitment.h"

#include "app/Match.h"

namespace {

// Charges the price and puts a copy of the template, with the kind's countdown written into
// the template first, at the back of the reserve. A full reserve refuses the purchase
// without charging: paying for a troop that never comes would only lose the player money.
void buy(Match& match, Troop& kindTemplate, int cost, int countdown) {
    if (match.player.money < cost || match.reserveLine.isFull()) return;
    kindTemplate.countdown = countdown;
    bool ok;
    match.reserveLine.enqueue(kindTemplate, ok);
    match.player.money -= cost;
}

} // namespace

void buyButtonHitTest(int x, int y, int& pendingBuy) {
    for (const BuyButton& button : BUY_BUTTONS) {
        if (button.area.contains(x, y)) {
            pendingBuy = button.kind;
            return;
        }
    }
}

void buyOrDeploy(Match& match) {
    // An iteration either buys (or tries to) or runs the reserve: a buy-button release, paid
    // or not, holds the countdown still for this iteration.
    switch (match.pendingBuy) {
    case KIND_CURTO:
        buy(match, match.curtoTemplate, CURTO_COST, CURTO_COUNTDOWN);
        break;
    case KIND_LONGO:
        buy(match, match.longoTemplate, LONGO_COST, LONGO_COUNTDOWN);
        break;
    case KIND_SUPORTE:
        buy(match, match.suporteTemplate, SUPORTE_COST, SUPORTE_COUNTDOWN);
        break;
    default:
        // The countdown runs even while the lane is full; the head then waits at 0.
        if (match.reserveLine.frontReady() && match.playerLine.count <= 4) {
            bool ok;
            match.reserveLine.dequeue(match.deployScratch, ok);
            match.deployScratch.x = PLAYER_ENTRY_X;
            match.playerLine.enqueue(match.deployScratch, ok);
        }
        break;
    }
    match.pendingBuy = 0;
}
