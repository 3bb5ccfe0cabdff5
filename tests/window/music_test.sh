#!/usr/bin/env bash
# The music really plays: OpenAL Soft's wave-file writer records the game's mix. The intro is
# silent, the menu music is heard while the title menu shows, and the game ends cleanly.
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

# Seconds of sound the writer has recorded so far (it writes in real time).
recorded_seconds() {
    local size
    size=$(stat -c %s "$wav" 2>/dev/null || echo 0)
    echo "$(((size > 44 ? size - 44 : 0) * 10 / BYTES_PER_SECOND))" # tenths of a second
}

xdotool mousemove 1010 750
start_game
win=$(game_window)
wait_for_menu "$win" 30
[[ -s "$wav" ]] || fail "the wave writer recorded nothing: no sound device was opened"
BYTES_PER_SECOND=$(($(soxi -r "$wav") * $(soxi -c "$wav") * $(soxi -b "$wav") / 8))
menu_at=$(recorded_seconds)
# Let the menu play for two seconds of recorded sound.
end=$((SECONDS + 20))
while (($(recorded_seconds) < menu_at + 20)) && ((SECONDS < end)); do sleep 0.1; done
close_window "$win"
expect_exit_status 0 20 "after a window close in the menu"

# Loudness (RMS) of a stretch of the recording, in thousandths of full scale.
rms_per_mille() {
    sox "$wav" -n trim "$1" "$2" stat 2>&1 | awk '/RMS +amplitude/ {printf "%d", $3 * 1000}'
}
menu_start=$(awk -v t="$menu_at" 'BEGIN {printf "%.1f", t / 10}')
# The intro lasts about four seconds of rests alone, and the recording starts before it.
intro=$(rms_per_mille 0 3)
menu=$(rms_per_mille "$menu_start" 1.5)
echo "recorded RMS: intro ${intro}/1000, menu ${menu}/1000"
((intro == 0)) || fail "sound during the intro (RMS ${intro}/1000)"
((menu >= 20)) || fail "the menu music was not heard (RMS ${menu}/1000)"
echo "music: the menu music was recorded, the intro was silent, status 0"
