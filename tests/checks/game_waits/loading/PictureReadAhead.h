// The read-ahead's thread, the game's one.
#pragma once
#include <condition_variable>
#include <thread>

struct PictureReadAhead {
    std::thread worker;
    std::thread other;
    std::condition_variable readOne;
    void finish();
};
