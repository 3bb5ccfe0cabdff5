// The Linux desktop's link wraps (the list of frontline_link_wraps in the top-level
// CMakeLists.txt: pacing/DesktopWraps.cpp, input/LatestMove.cpp, linux/platform.cpp), linked
// into this binary as into the game and driven by the calls the game makes: which of them
// reach the pace (pacing/DesktopPace.h) and which go straight to the library. The pace's clock
// stands still but for its own sleeps (support/pace_clock.c, linked in), so that each flip
// comes when it is due and the pace decides the same way on any machine, however loaded.
//
// What the library is handed is logged (LibrarySide.h). The pace shows itself in two ways: a
// flip made after the game took an event, with more events waiting, is passed over (the
// library sees no flip), and such a picture, drawn but not shown, is shown before the game
// rests (a flip comes before the rest); a rest that must not reach the pace leaves it unshown.
#include "tests/wraps/GameQueue.h"
#include "tests/wraps/LibrarySide.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

// The game's calls, and what happens around them.
enum class Call {
    Move,                // a mouse move arrives in the game's queue (numbered in order)
    Click,               // a click's release arrives
    Step,                // the game looks at its queue and, if it is not empty, takes one event
    Flip,                // the game flips the picture it drew
    Rest,                // the game rests (the intro, between pictures), its display current
    DisplayGone,         // the game's display is destroyed: none is current on its thread
    RestOnAnotherThread, // a thread of the library's own rests (a display's, the sound's)
    RestOnAnotherThreadWithDisplay, // ... a thread with a display current on it
};

class DesktopWraps : public testing::Test {
  protected:
    void TearDown() override { drain(); }

    void drain() {
        setDisplayCurrent(true);
        while (!al_is_event_queue_empty(queue)) {
            ALLEGRO_EVENT event;
            al_wait_for_event(queue, &event);
        }
    }

    // A screen that has drawn and shown a picture, its queue empty, and a fresh log.
    void freshScreen() {
        drain();
        al_flip_display();
        arrivals = 0;
        startLibraryLog();
    }

    void arrive(ALLEGRO_EVENT_TYPE type) { ASSERT_TRUE(game.arrive(type, ++arrivals)); }

    static void restOnAnotherThread(bool displayCurrent) {
        std::thread([displayCurrent] {
            setDisplayCurrent(displayCurrent);
            al_rest(0.01);
        }).join();
    }

    // The game's calls in turn; the log of what reached the library, with what the game took.
    std::vector<std::string> play(const std::vector<Call>& calls) {
        freshScreen();
        for (Call call : calls) {
            switch (call) {
            case Call::Move:
                arrive(ALLEGRO_EVENT_MOUSE_AXES);
                break;
            case Call::Click:
                arrive(ALLEGRO_EVENT_MOUSE_BUTTON_UP);
                break;
            case Call::Step:
                if (al_is_event_queue_empty(queue)) {
                    logLine("queue empty");
                } else {
                    ALLEGRO_EVENT event;
                    al_wait_for_event(queue, &event);
                    const char* kind = event.type == ALLEGRO_EVENT_MOUSE_AXES ? "move" : "click";
                    logLine(std::string("took ") + kind + " " + std::to_string(event.mouse.x));
                }
                break;
            case Call::Flip:
                al_flip_display();
                break;
            case Call::Rest:
                al_rest(0.1);
                break;
            case Call::DisplayGone:
                setDisplayCurrent(false);
                break;
            case Call::RestOnAnotherThread:
                restOnAnotherThread(false);
                break;
            case Call::RestOnAnotherThreadWithDisplay:
                restOnAnotherThread(true);
                break;
            }
        }
        return libraryLog();
    }

    GameQueue game;
    ALLEGRO_EVENT_QUEUE* const queue = game.queue;
    int arrivals = 0;
};

using Log = std::vector<std::string>;

std::vector<Call> then(std::vector<Call> first, const std::vector<Call>& next) {
    first.insert(first.end(), next.begin(), next.end());
    return first;
}

// Two clicks waiting; the game takes the first, draws and flips: the flip is passed over, since
// the second click waits. The picture is drawn but not shown.
const std::vector<Call> PICTURE_UNSHOWN = {Call::Click, Call::Click, Call::Step, Call::Flip};
// Five moves and a click waiting.
const std::vector<Call> MOVES_THEN_CLICK = {Call::Move, Call::Move, Call::Move,
                                            Call::Move, Call::Move, Call::Click};

TEST_F(DesktopWraps, EachCallReachesThePaceOnlyWhereTheGameMakesIt) {
    const struct {
        const char* what;
        std::vector<Call> calls;
        Log reached;
    } cases[] = {
        {"a picture drawn, then the game's rest: the picture is shown before the rest",
         then(PICTURE_UNSHOWN, {Call::Rest, Call::Step, Call::Step}),
         {"took click 1", "flip", "rest", "took click 2", "queue empty"}},
        {"a picture shown, then the game's rest: the rest alone",
         {Call::Flip, Call::Rest},
         {"flip", "rest"}},
        // The game destroys its display (and Allegro rests while its display's thread ends): a
        // picture owed is not shown on a display that is going.
        {"a picture drawn, then a rest with no display",
         then(PICTURE_UNSHOWN, {Call::DisplayGone, Call::Rest}),
         {"took click 1", "rest"}},
        // Where Allegro is linked in whole (Windows), its own threads' rests come through the
        // wrap too: the picture stays owed, and the game's own rest shows it.
        {"a picture drawn, then another thread's rest",
         then(PICTURE_UNSHOWN, {Call::RestOnAnotherThread, Call::Rest, Call::Step}),
         {"took click 1", "rest on another thread", "flip", "rest", "took click 2"}},
        {"a picture drawn, then the rest of another thread with a display current on it",
         then(PICTURE_UNSHOWN, {Call::RestOnAnotherThreadWithDisplay, Call::Rest, Call::Step}),
         {"took click 1", "rest on another thread", "flip", "rest", "took click 2"}},
        // A screen that flips once per event: the look keeps the last of the moves, the flip
        // after it is passed over (the click waits), the flip after the click is shown.
        {"a run of moves, then a click, each flipped",
         then(MOVES_THEN_CLICK, {Call::Step, Call::Flip, Call::Step, Call::Flip, Call::Step}),
         {"took move 5", "took click 6", "flip", "queue empty"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(play(c.calls), c.reached) << c.what;
}

} // namespace
