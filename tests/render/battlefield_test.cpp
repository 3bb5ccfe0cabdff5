// The battlefield's troops, labels and reserve row, checked by where their pixels land in a
// 900 x 500 memory bitmap. Each sprite is a solid colour of its own, so a colour's bounding box
// is the exact place its sprite was drawn; labels are checked by the box of their dark pixels
// against the same text written straight with Allegro at the expected place.
#include "RenderTestSupport.h"

#include <string>

namespace rendertest {
namespace {

struct SpriteSet {
    Rgb pose1, pose2, attack;
    ALLEGRO_BITMAP* sprite1;
    ALLEGRO_BITMAP* sprite2;
    ALLEGRO_BITMAP* spriteAtk;
};
// Three sizes, so that a sprite drawn in another's place shows as a wrong box.
constexpr int POSE1_W = 12, POSE1_H = 8;
constexpr int POSE2_W = 14, POSE2_H = 9;
constexpr int ATTACK_W = 16, ATTACK_H = 10;

SpriteSet makeSprites(Rgb pose1, Rgb pose2, Rgb attack) {
    return {pose1,
            pose2,
            attack,
            solidBitmap(POSE1_W, POSE1_H, pose1),
            solidBitmap(POSE2_W, POSE2_H, pose2),
            solidBitmap(ATTACK_W, ATTACK_H, attack)};
}

enum class Pose { A, B };
enum class Which { Pose1, Pose2, Attack };

class BattlefieldTest : public StageTest {
  protected:
    static inline SpriteSet player{}, enemy{};
    static inline ALLEGRO_FONT* labelFont = nullptr;

    static void SetUpTestSuite() {
        StageTest::SetUpTestSuite();
        if (!labelFont) {
            labelFont = testFont(10);
            player = makeSprites({200, 40, 40}, {40, 200, 40}, {40, 40, 200});
            enemy = makeSprites({220, 160, 0}, {0, 180, 180}, {160, 0, 200});
        }
    }

    PlayerLine playerLine;
    EnemyLine enemyLine;
    ReserveLine reserveLine;

    static Troop troop(const SpriteSet& s, int x, int kind, bool attacking, int hp) {
        return troopAt(kind, x).attacking(attacking).hp(hp).look(
            {s.sprite1, s.sprite2, s.spriteAtk, labelFont});
    }

    Frame draw(Pose pose) {
        stage->drawBackground();
        if (pose == Pose::A)
            stage->drawTroopsPoseA(playerLine, enemyLine, reserveLine);
        else
            stage->drawTroopsPoseB(playerLine, enemyLine, reserveLine);
        return frame();
    }
};

// One sprite drawn whole with its top-left corner at (x, y), the set's other two not at all.
void expectOnly(const Frame& f, const SpriteSet& s, Which which, int x, int y) {
    struct {
        Which which;
        Rgb colour;
        int w, h;
    } const sprites[] = {{Which::Pose1, s.pose1, POSE1_W, POSE1_H},
                         {Which::Pose2, s.pose2, POSE2_W, POSE2_H},
                         {Which::Attack, s.attack, ATTACK_W, ATTACK_H}};
    for (const auto& sprite : sprites) {
        if (sprite.which == which) {
            EXPECT_EQ(f.boxOf(sprite.colour), boxAt(x, y, sprite.w, sprite.h));
            EXPECT_EQ(f.count(sprite.colour), sprite.w * sprite.h);
        } else {
            EXPECT_EQ(f.count(sprite.colour), 0) << "a sprite of the wrong pose was drawn";
        }
    }
}

struct LaneCase {
    const char* name;
    bool enemySide;
    int x;
    int kind;
    bool attacking;
    int hp;
    Which poseBSprite;
    int poseBX, poseBY;
    int labelX;
};

const LaneCase laneCases[] = {
    // Player: walking one pixel left and two up; attack sprite at x + 5 from 750 on or while
    // attacking, whatever the kind; hit points centred at x + 30.
    {"player walking just short of the base", false, 749, KIND_CURTO, false, 500, Which::Pose2, 748,
     98, 779},
    {"player at the enemy base", false, 750, KIND_CURTO, false, 480, Which::Attack, 755, 100, 780},
    {"player longo striking mid-lane", false, 420, KIND_LONGO, true, 35, Which::Attack, 425, 100,
     450},
    {"player suporte healing", false, 300, KIND_SUPORTE, true, 100, Which::Attack, 305, 100, 330},
    {"player walking at entry, dead but not yet removed", false, 70, KIND_LONGO, false, -20,
     Which::Pose2, 69, 98, 100},
    // Enemy: walking one pixel right; attack sprite at x + 5, an enemy suporte's at x - 60; hit
    // points centred at x + 25.
    {"enemy walking just short of the base", true, 101, KIND_CURTO, false, 500, Which::Pose2, 102,
     98, 126},
    {"enemy curto at the player's base", true, 100, KIND_CURTO, false, 450, Which::Attack, 105, 100,
     125},
    {"enemy suporte at the player's base", true, 100, KIND_SUPORTE, false, 100, Which::Attack, 40,
     100, 125},
    {"enemy suporte healing mid-lane", true, 500, KIND_SUPORTE, true, 0, Which::Attack, 440, 100,
     525},
    {"enemy longo striking mid-lane", true, 500, KIND_LONGO, true, 1234, Which::Attack, 505, 100,
     525},
    {"enemy walking at entry", true, 800, KIND_LONGO, false, 400, Which::Pose2, 801, 98, 825},
};

TEST_F(BattlefieldTest, LaneTroopSpritesAndLabelsInBothPoses) {
    for (const LaneCase& c : laneCases) {
        SCOPED_TRACE(c.name);
        playerLine.clear();
        enemyLine.clear();
        const SpriteSet& s = c.enemySide ? enemy : player;
        if (c.enemySide)
            addTroop(enemyLine, troop(s, c.x, c.kind, c.attacking, c.hp));
        else
            addTroop(playerLine, troop(s, c.x, c.kind, c.attacking, c.hp));
        std::string label = std::to_string(c.hp);

        for (Pose pose : {Pose::A, Pose::B}) {
            SCOPED_TRACE(pose == Pose::A ? "pose A" : "pose B");
            Frame f = draw(pose);
            if (pose == Pose::A)
                expectOnly(f, s, Which::Pose1, c.x, 100);
            else
                expectOnly(f, s, c.poseBSprite, c.poseBX, c.poseBY);
            expectSameText(f, boxAt(0, 0, FRAME_W, FRAME_H), labelFont, c.labelX, 85,
                           label.c_str());
            expectCentredBelow(f.darkBox(), c.labelX, 85, labelFont);
        }
    }
}

TEST_F(BattlefieldTest, FullReserveRowStandsStillRightToLeft) {
    const Rgb heads[] = {{250, 120, 0}, {0, 150, 90}, {120, 60, 220}, {200, 200, 0}};
    const int countdowns[] = {0, 12, 7, 12};
    const int spriteX[] = {723, 628, 533, 438};
    const int labelX[] = {750, 655, 560, 465};
    SpriteSet sets[4];
    for (int n = 0; n < 4; ++n) {
        sets[n] = makeSprites(heads[n], {90, 200, 90}, {90, 90, 200});
        Troop t = troop(sets[n], 70, KIND_CURTO, n % 2 == 0, 500);
        t.countdown = countdowns[n];
        addTroop(reserveLine, t);
    }
    for (Pose pose : {Pose::A, Pose::B}) {
        SCOPED_TRACE(pose == Pose::A ? "pose A" : "pose B");
        Frame f = draw(pose);
        for (int n = 0; n < 4; ++n) {
            SCOPED_TRACE("place " + std::to_string(n));
            expectOnly(f, sets[n], Which::Pose1, spriteX[n], 427);
            Box area = boxAt(labelX[n] - 45, 380, 90, 46);
            std::string label = std::to_string(countdowns[n]);
            expectSameText(f, area, labelFont, labelX[n], 400, label.c_str());
            expectCentredBelow(f.darkBox(area), labelX[n], 400, labelFont);
        }
        EXPECT_EQ(f.darkBox(boxAt(0, 0, FRAME_W, 380)), Box{}) << "no label outside the row";
    }
    for (SpriteSet& s : sets)
        for (ALLEGRO_BITMAP* b : {s.sprite1, s.sprite2, s.spriteAtk})
            al_destroy_bitmap(b);
}

TEST_F(BattlefieldTest, LaterLinesCoverEarlierOnes) {
    // Wide sprites that overlap: a player troop at 400 and an enemy at 420, 40 pixels wide; a
    // tall player troop at 723 reaching down through the reserve's head and its label.
    SpriteSet wide = {{200, 40, 40}, {}, {}, solidBitmap(40, 20, {200, 40, 40}), nullptr, nullptr};
    SpriteSet wideEnemy = {{220, 160, 0}, {},     {}, solidBitmap(40, 20, {220, 160, 0}),
                           nullptr,       nullptr};
    SpriteSet tall = {{40, 200, 40}, {}, {}, solidBitmap(40, 340, {40, 200, 40}), nullptr, nullptr};
    SpriteSet reserved = {{40, 40, 200}, {},     {}, solidBitmap(12, 8, {40, 40, 200}),
                          nullptr,       nullptr};
    addTroop(playerLine, troop(wide, 400, KIND_CURTO, false, 500));
    addTroop(playerLine, troop(tall, 723, KIND_CURTO, false, 500));
    addTroop(enemyLine, troop(wideEnemy, 420, KIND_CURTO, false, 500));
    Troop head = troop(reserved, 70, KIND_CURTO, false, 500);
    head.countdown = 3;
    addTroop(reserveLine, head);

    Frame f = draw(Pose::A);
    EXPECT_EQ(f.boxOf(wideEnemy.pose1), boxAt(420, 100, 40, 20));
    EXPECT_EQ(f.count(wideEnemy.pose1), 40 * 20);
    EXPECT_EQ(f.boxOf(wide.pose1), boxAt(400, 100, 20, 20)) << "the enemy troop lies on top";
    EXPECT_EQ(f.boxOf(reserved.pose1), boxAt(723, 427, 12, 8));
    EXPECT_EQ(f.count(reserved.pose1), 12 * 8) << "the reserve lies on top of the lane";
    Box countdown = f.darkBox(boxAt(700, 380, 100, 46));
    expectCentredBelow(countdown, 750, 400, labelFont);
    for (SpriteSet* s : {&wide, &wideEnemy, &tall, &reserved})
        al_destroy_bitmap(s->sprite1);
}

TEST_F(BattlefieldTest, EmptyLinesLeaveTheBackgroundAlone) {
    for (Pose pose : {Pose::A, Pose::B}) {
        Frame f = draw(pose);
        EXPECT_EQ(f.count(BACKDROP), FRAME_W * FRAME_H);
    }
}

} // namespace
} // namespace rendertest
