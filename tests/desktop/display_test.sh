#!/usr/bin/env bash
# Pictures become textures of the window with the desktop's display driver, in the layout they
# are read in (tests/display/), on a display of this test's own Xvfb.
source "$(dirname "$0")/lib.sh"
"$FRONTLINE_BUILD_DIR/tests/display_tests" || fail "pictures are not textures of the window as they should be"
