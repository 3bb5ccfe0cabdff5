#!/usr/bin/env bash
# Pictures become textures of the window with each of Allegro's Windows display drivers,
# Direct3D and OpenGL (tests/display/), under Wine on a display of this test's own Xvfb.
source "$(dirname "$0")/lib.sh"
: "${FRONTLINE_WIN_TESTS:?must name the tests folder of the Windows build}"
wine "$FRONTLINE_WIN_TESTS/display_tests.exe" || fail "pictures are not textures of the window as they should be"
