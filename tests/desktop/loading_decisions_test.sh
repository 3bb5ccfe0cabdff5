#!/usr/bin/env bash
# The loading tests again, on a display of this test's own Xvfb, so that the rows of the
# loading's decisions that need a window run too (tests/loading/loading_decisions_test.cpp):
# whether a picture read ahead is kept, and whether a picture becomes a texture, once the window
# is open.
source "$(dirname "$0")/lib.sh"
FRONTLINE_TEST_WINDOW=1 "$FRONTLINE_BUILD_DIR/tests/loading_tests" ||
    fail "the loading's decisions in a window are not as they should be"
