// Start-up cost of the window icon: decoding the pictures built into the game into memory
// bitmaps, and handing them to a display (which builds and sends the window property). The
// second needs an X display: run under `xvfb-run -a -s "-screen 0 1024x768x24"`, else it is
// skipped.
#include "app/WindowIcon.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_image.h>
#include <benchmark/benchmark.h>

namespace {

bool started() {
    static bool ok = al_init() && al_init_image_addon();
    return ok;
}

void BM_DecodeWindowIcon(benchmark::State& state) {
    if (!started()) {
        state.SkipWithError("cannot start Allegro");
        return;
    }
    for (auto _ : state) {
        WindowIcon icon;
        benchmark::DoNotOptimize(icon.count());
    }
}
BENCHMARK(BM_DecodeWindowIcon)->Unit(benchmark::kMicrosecond);

void BM_SetWindowIconOnDisplay(benchmark::State& state) {
    ALLEGRO_DISPLAY* display = started() ? al_create_display(900, 500) : nullptr;
    if (display == nullptr) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    WindowIcon icon;
    for (auto _ : state)
        icon.setOn(display);
    al_destroy_display(display);
}
BENCHMARK(BM_SetWindowIconOnDisplay)->Unit(benchmark::kMicrosecond);

} // namespace
