// Recruitment and deployment (placeholder until the rules land).
#include "app/Recruitment.h"

#include "app/Match.h"

void buyButtonHitTest(int, int, int&) {}
void buyOrDeploy(Match& match) {
    match.pendingBuy = 0;
}
