// The latest-move look (input/LatestMove.h): of a run of mouse moves at the front of the game's
// queue only the last reaches the game, and every other event reaches it, in the order it came.
// Real Allegro queues fed through a user event source; the game's takes go through the link's
// wrap of al_wait_for_event, as in the Linux and browser builds.
#include "input/LatestMove.h"
#include "tests/wraps/GameQueue.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Events by letter, each numbered by the order it came in (its mouse.x).
struct Kind {
    char letter;
    ALLEGRO_EVENT_TYPE type;
};
const Kind KINDS[] = {
    {'m', ALLEGRO_EVENT_MOUSE_AXES},      {'d', ALLEGRO_EVENT_MOUSE_BUTTON_DOWN},
    {'u', ALLEGRO_EVENT_MOUSE_BUTTON_UP}, {'c', ALLEGRO_EVENT_DISPLAY_CLOSE},
    {'k', ALLEGRO_EVENT_KEY_DOWN},        {'e', ALLEGRO_EVENT_MOUSE_ENTER_DISPLAY},
    {'w', ALLEGRO_EVENT_MOUSE_WARPED},    {'s', ALLEGRO_EVENT_DISPLAY_SWITCH_OUT},
};

std::string nameOf(const ALLEGRO_EVENT& event) {
    for (const Kind& kind : KINDS)
        if (kind.type == event.type)
            return std::string(1, kind.letter) += std::to_string(event.mouse.x);
    return std::string("?") += std::to_string(event.type);
}

class LatestMove : public testing::Test {
  protected:
    void TearDown() override {
        // Nothing is left held for a queue that is going.
        while (!queueEmptyKeepingLatestMove(queue)) {
            ALLEGRO_EVENT event;
            al_wait_for_event(queue, &event);
        }
    }

    void arrive(const std::string& word) {
        for (const Kind& kind : KINDS) {
            if (kind.letter != word[0]) continue;
            ASSERT_TRUE(game.arrive(kind.type, std::stoi(word.substr(1))));
            return;
        }
        FAIL() << "no event is written " << word;
    }

    // Plays a script: an event's name is its arrival; "." the game's step, a look at the queue
    // and, if it is not empty, a take; "?" a look alone (the pace looks again before a flip);
    // "!" a take with no look before it. What the game took, in order, "-" for a look that
    // found the queue empty.
    std::string play(const std::string& script) {
        std::istringstream words(script);
        std::string word, took;
        const auto add = [&](const std::string& what) {
            if (!took.empty()) took += ' ';
            took += what;
        };
        while (words >> word) {
            if (word == "." || word == "!") {
                if (word == "." && queueEmptyKeepingLatestMove(queue)) {
                    add("-");
                    continue;
                }
                ALLEGRO_EVENT event;
                al_wait_for_event(queue, &event);
                add(nameOf(event));
            } else if (word == "?") {
                queueEmptyKeepingLatestMove(queue);
            } else {
                arrive(word);
            }
        }
        return took;
    }

    GameQueue game;
    ALLEGRO_EVENT_QUEUE* const queue = game.queue;
};

TEST_F(LatestMove, OnlyTheLastOfARunOfMovesReachesTheGameAndEveryOtherEventInItsOrder) {
    const struct {
        const char* what;
        const char* script;
        const char* took;
    } cases[] = {
        {"a single move", "m1 . .", "m1 -"},
        {"a run of moves, then a click", "m1 m2 m3 d4 u5 . . . .", "m3 d4 u5 -"},
        {"a click, then a run of moves", "d1 u2 m3 m4 m5 . . . .", "d1 u2 m5 -"},
        {"runs of moves between the press and the release of a click",
         "m1 m2 d3 m4 m5 u6 m7 m8 . . . . . .", "m2 d3 m5 u6 m8 -"},
        {"a window close between runs of moves", "m1 m2 c3 m4 m5 . . . .", "m2 c3 m5 -"},
        {"moves around events of every other kind",
         "m1 k2 m3 m4 e5 m6 w7 s8 m9 m10 . . . . . . . . .", "m1 k2 m4 e5 m6 w7 s8 m10 -"},
        {"no moves at all", "d1 u2 k3 c4 . . . . .", "d1 u2 k3 c4 -"},
        {"events one at a time, a step each", "m1 . d2 . m3 . u4 . .", "m1 d2 m3 u4 -"},
        // The pace looks at the queue again before it flips: moves that came meanwhile replace
        // the one held, and what came after the held move stays after it.
        {"a look again after more moves", "m1 m2 ? m3 m4 . .", "m4 -"},
        {"a look again after a press, and moves after it", "m1 ? d2 ? m3 m4 ? . . . .",
         "m1 d2 m4 -"},
        {"a look again after a close", "m1 m2 ? c3 ? . . .", "m2 c3 -"},
        // The game takes what comes when it waits without a look: nothing is dropped.
        {"takes with no look", "m1 m2 u3 ! ! !", "m1 m2 u3"},
        {"a take with no look after a look held a move", "m1 m2 ? u3 ! ! .", "m2 u3 -"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(play(c.script), c.took) << c.what << ": " << c.script;
}

// The look at a second queue (one the game makes for a while) leaves the move held for the
// first where it is: the first queue's next take still gets it, before what came after it.
TEST_F(LatestMove, ALookAtAnotherQueueKeepsTheMoveHeldForTheFirst) {
    GameQueue other;
    ASSERT_TRUE(other.arrive(ALLEGRO_EVENT_MOUSE_AXES, 9));

    EXPECT_EQ(play("m1 m2 ?"), "");
    EXPECT_FALSE(queueEmptyKeepingLatestMove(other.queue));
    ALLEGRO_EVENT event;
    al_wait_for_event(other.queue, &event);
    EXPECT_EQ(nameOf(event), "m9");
    EXPECT_TRUE(queueEmptyKeepingLatestMove(other.queue));
    EXPECT_EQ(play("u3 . . ."), "m2 u3 -");
}

} // namespace
