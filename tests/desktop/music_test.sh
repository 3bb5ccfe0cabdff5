#!/usr/bin/env bash
# The music really plays: OpenAL Soft's wave-file writer records the game's mix. The intro is
# silent, the menu theme is heard while the title menu shows, and at play the menu theme stops
# and the battle theme starts from its beginning: the recording during the match is explained
# by the battle theme alone (tests/desktop/music_fit.py), not by the menu theme going on, both,
# or silence. The game then ends cleanly on a window close.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/screens_lib.sh"

wav="$WORK_DIR/mix.wav"
conf="$WORK_DIR/alsoft.conf"
cat >"$conf" <<CONF
[general]
drivers = wave
[wave]
file = $wav
CONF
export ALSOFT_CONF="$conf" ALSOFT_DRIVERS=wave

# Seconds of sound the writer has recorded so far, in hundredths (it writes in real time).
BYTES_PER_SECOND=""
recorded() {
    local size
    size=$(stat -c %s "$wav" 2>/dev/null || echo 0)
    if [[ -z "$BYTES_PER_SECOND" ]]; then
        ((size > 44)) || { echo 0; return; }
        BYTES_PER_SECOND=$(($(soxi -r "$wav") * $(soxi -c "$wav") * $(soxi -b "$wav") / 8))
    fi
    echo "$(((size > 44 ? size - 44 : 0) * 100 / BYTES_PER_SECOND))"
}
# wait_recorded HUNDREDTHS: until the recording is that long.
wait_recorded() {
    local end=$((SECONDS + 60))
    while (($(recorded) < $1)); do
        ((SECONDS < end)) || fail "the wave writer stopped recording"
        kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended"
        sleep 0.05
    done
}
seconds() { awk -v t="$1" 'BEGIN {printf "%.2f", t / 100}'; }

xdotool mousemove 1010 750
start_gated_game
win=$(game_window)
# Until the title menu shows, every look that still finds it absent proves the intro (or the
# start-up before it) was still on at the length the recording had just before the look.
intro_until=0 end=$((SECONDS + 120))
while :; do
    ((SECONDS < end)) || fail "no title menu within 120 s"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before the title menu"
    at=$(recorded)
    if shot "$win" "$SHOT" 2>/dev/null && matches_picture "$SHOT" img_menu.png; then break; fi
    intro_until=$at
done
menu_at=$(recorded)
[[ -s "$wav" ]] || fail "the wave writer recorded nothing: no sound device was opened"
# Two seconds of the menu, then play.
wait_recorded $((menu_at + 200))
click_at=$(recorded)
play_into_held_match "$win"
field_at=$(recorded)
gate_release
# Six seconds of the match (the battle theme goes on over the end screen).
wait_recorded $((field_at + 620))
close_window "$win"
expect_exit_status 0 60 "after a window close in a match"

# Loudness (RMS) of a stretch of the recording, in thousandths of full scale.
rms_per_mille() {
    sox "$wav" -n trim "$1" "$2" stat 2>&1 | awk '/RMS +amplitude/ {printf "%d", $3 * 1000}'
}
intro=$(rms_per_mille 0 "$(seconds "$intro_until")")
menu=$(rms_per_mille "$(seconds "$menu_at")" 1.5)
echo "recorded RMS: intro (first $(seconds "$intro_until") s) ${intro}/1000, menu ${menu}/1000"
((intro_until > 0)) || fail "the intro was never seen with the recording running"
((intro == 0)) || fail "sound during the intro (RMS ${intro}/1000)"
((menu >= 20)) || fail "the menu music was not heard (RMS ${menu}/1000)"

# The mix and both pieces, mono at one rate, for the fit.
sox "$wav" -c 1 -r 8000 -b 16 "$WORK_DIR/mix8k.wav"
sox "$FRONTLINE_GAME_DIR/musicaMenu.ogg" -c 1 -r 8000 -b 16 "$WORK_DIR/menu8k.wav"
sox "$FRONTLINE_GAME_DIR/musicaJogo.ogg" -c 1 -r 8000 -b 16 "$WORK_DIR/game8k.wav" trim 0 60
# The menu theme starts between the last look at the intro and the first at the menu; the
# battle theme at or after the click on play. The writer may run a few hundredths ahead of what
# it has mixed, hence the margins. Each second of the match is judged on its own: on a machine
# so loaded that the stream starves, the theme pauses and resumes later, and a starved second is
# silence; a second that holds the menu theme fails the test.
fit=$(python3 "$(dirname "$0")/music_fit.py" --mix "$WORK_DIR/mix8k.wav" \
    --menu "$WORK_DIR/menu8k.wav" --game "$WORK_DIR/game8k.wav" \
    --menu-from "$(seconds "$menu_at")" --menu-to "$(seconds $((menu_at + 200)))" \
    --menu-start-min "$(seconds $((intro_until - 10)))" --menu-start-max "$(seconds $((menu_at + 10)))" \
    --match-from "$(seconds $((field_at + 20)))" --match-to "$(seconds $((field_at + 620)))" \
    --game-start-min "$(seconds $((click_at - 10)))" --chunk 1) ||
    fail "the music fit failed"
echo "music during the match: $fit"
[[ "$fit" == game:* ]] || fail "the match's sound is not the battle theme alone"
echo "music: the intro was silent, the menu theme was heard, the battle theme alone during the match, status 0"
