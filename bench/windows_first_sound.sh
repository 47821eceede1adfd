#!/usr/bin/env bash
# Press to first sound under Wine: the Windows program's Play in the Listening window against
# a WAV of the recording's first seconds played by Windows' own player (PlaySoundW, through
# Wine's audio) from a click on a window of its own, both heard at the null sink's monitor of
# the session's PulseAudio; medians of RUNS presses each.
#   bench/windows_first_sound.sh [RUNS]     (after scripts/package-windows)
set -euo pipefail
runs="${1:-7}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${SORAVIN_SESSION:-}" ]; then
    exec "$root/tests/session.sh" "$0" "$@"
fi
stage="$root/build-windows/stage"
[ -f "$stage/Soravin.exe" ] || { echo "no $stage/Soravin.exe: run scripts/package-windows" >&2; exit 2; }
export WINEPREFIX="$SORAVIN_SESSION_DIR/wine" WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1
work="$SORAVIN_SESSION_DIR/bench"
mkdir -p "$work"
x86_64-w64-mingw32-gcc -municode -O2 -o "$work/playwav.exe" "$root/bench/windows/playwav.c" -lwinmm
sox "$root/data/poslech/audio.mp3" -r 22050 -c 1 -b 16 "$work/recording.wav" trim 0 3
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
window() { # CAPTION: the first mapped window of that caption
    local id
    for _ in $(seq 300); do
        id="$(xdotool search --all --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)"
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window $1" >&2
    exit 1
}

wine "$work/playwav.exe" "$(winepath -w "$work/recording.wav")" >/dev/null 2>&1 &
baseline="$(window playwav)"
sleep 1
wav=()
for _ in $(seq "$runs"); do
    wav+=("$(python3 "$root/bench/windows/press_to_sound.py" "$baseline" 150 100)")
    sleep 3.5
done
wineserver -k; wineserver -w

(cd "$stage/data" && wine ../Soravin.exe >/dev/null 2>&1) &
title="$(window Soravin)"
sleep 1
xdotool mousemove --window "$title" 470 370 click 1
menu="$(window "Výukový modul")"
sleep 0.5
xdotool mousemove --window "$menu" 232 338 click 1
listening="$(window Listening)"
sleep 2
play=()
for _ in $(seq "$runs"); do
    play+=("$(python3 "$root/bench/windows/press_to_sound.py" "$listening" 238 61)")
    sleep 1
    # Pause, then Prev: stopped at the start again.
    xdotool mousemove --window "$listening" 266 61 click 1
    sleep 0.3
    xdotool mousemove --window "$listening" 294 61 click 1
    sleep 1
done
wineserver -k
echo "press to first sound under Wine, medians of $runs presses (ms):"
echo "Windows' own player (PlaySoundW) of a WAV: $(printf '%s\n' "${wav[@]}" | median)   (${wav[*]})"
echo "the program's Play:                        $(printf '%s\n' "${play[@]}" | median)   (${play[*]})"
