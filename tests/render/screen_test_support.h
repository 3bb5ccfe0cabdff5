// Shared fixture pieces of the screen tests: real ALLEGRO_EVENTs pushed through a user event
// source into a real event queue (type, mouse.x and mouse.y arrive intact), solid-colour stand-in
// pictures, and a memory bitmap as the drawing target in place of a window.
#pragma once

#include "Rgb.h"
#include "app/MatchClock.h"
#include "tests/support/TestEvents.h"

#include <allegro5/allegro.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

// A queue fed by a user event source, and a 900 x 500 memory bitmap as the drawing target.
class ScreenFixture : public testing::Test {
  protected:
    static constexpr Rgb TARGET_FILL{10, 20, 30};

    void SetUp() override {
        al_init_user_event_source(&source);
        queue = al_create_event_queue();
        al_register_event_source(queue, &source);
        target = solidBitmap(900, 500, TARGET_FILL);
        al_set_target_bitmap(target);
    }
    void TearDown() override {
        al_set_target_bitmap(nullptr);
        al_destroy_bitmap(target);
        al_destroy_event_queue(queue);
        al_destroy_user_event_source(&source);
    }

    void emit(ALLEGRO_EVENT_TYPE type, int x = 0, int y = 0, unsigned button = 1) {
        ALLEGRO_EVENT event = mouseEvent(type, x, y, button);
        ASSERT_TRUE(al_emit_user_event(&source, &event, nullptr));
    }
    void release(int x, int y, unsigned button = 1) {
        emit(ALLEGRO_EVENT_MOUSE_BUTTON_UP, x, y, button);
    }
    void close() { emit(ALLEGRO_EVENT_DISPLAY_CLOSE); }

    static ALLEGRO_EVENT eventOf(ALLEGRO_EVENT_TYPE type, int x = 0, int y = 0,
                                 unsigned button = 1) {
        return mouseEvent(type, x, y, button);
    }

    // Takes what the screen left in the queue, in order.
    std::vector<ALLEGRO_EVENT> takeRemaining() {
        std::vector<ALLEGRO_EVENT> left;
        ALLEGRO_EVENT event;
        while (al_get_next_event(queue, &event))
            left.push_back(event);
        return left;
    }

    Rgb targetAt(int x, int y) { return pixelAt(target, x, y); }

    ALLEGRO_EVENT_SOURCE source{};
    ALLEGRO_EVENT_QUEUE* queue = nullptr;
    ALLEGRO_BITMAP* target = nullptr;
};

// Puts the match clock and level at values no reset produces.
inline void scrambleMatchStart() {
    MatchClock::start = -1000;
    MatchClock::now = -999;
    DifficultyLevel = 3;
    levelTicks = 7;
}

// The match-start reset happened between the two calendar readings given.
inline void expectMatchStartReset(int32_t before, int32_t after) {
    EXPECT_GE(MatchClock::start, before);
    EXPECT_LE(MatchClock::start, after);
    EXPECT_GE(MatchClock::now, MatchClock::start);
    EXPECT_LE(MatchClock::now, after);
    EXPECT_EQ(DifficultyLevel, 1);
    EXPECT_EQ(levelTicks, 0);
}

inline void expectNoMatchStartReset() {
    EXPECT_EQ(MatchClock::start, -1000);
    EXPECT_EQ(MatchClock::now, -999);
    EXPECT_EQ(DifficultyLevel, 3);
    EXPECT_EQ(levelTicks, 7);
}
