#!/usr/bin/env bash
# Starts the built program in its own desktop session in hostile data folders made here. In each,
# the error boxes come one by one before the title window: each is answered with Return and
# counted, then the title window must come up at its size with the program still running.
# Every wait is bounded. The messages' texts are checked in-process by tst_hostile.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
in_session "$0" "$@"
program="$1"
root="$2"

work="$(mktemp -d)"
pid=""
cleanup() {
    [ -z "$pid" ] || stop_program "$pid"
    rm -rf "$work"
}
trap cleanup EXIT

# run_case NAME BOXES: starts the program in $work/NAME, answers and counts its error boxes
# and expects BOXES of them, then the title window. Only the windows of this run's process
# count, and each box is counted once, however often it is seen before it goes.
run_case() {
    local name="$1" expected="$2"
    E2E_CASE="$name"
    (cd "$work/$name" && exec "$program") &
    pid=$!
    local boxes=0 seen=" " title="" id size deadline=$((SECONDS + 60))
    # Each step, a box or the title window, may take up to 60 s (noise under the sanitizers).
    while [ -z "$title" ]; do
        kill -0 "$pid" 2>/dev/null ||
            fail "the program ended after $boxes error boxes, before the title window"
        local progressed=0
        for id in $(windows_of "$pid" Soravin); do
            size="$(size_of "$id")"
            if [ "$size" = 1017x702 ]; then
                title="$id"
                break
            fi
            if [ "${seen#* $id }" = "$seen" ]; then
                seen="$seen$id "
                boxes=$((boxes + 1))
            fi
            # Answered, and awaited until it goes.
            local gone=0
            for _ in $(seq 1 100); do
                press_return_in "$id"
                sleep 0.1
                is_viewable "$id" || { gone=1; break; }
            done
            [ "$gone" = 1 ] || fail "error box $boxes ($size) stays after Return for 10 s"
            progressed=1
        done
        if [ "$progressed" = 1 ]; then
            deadline=$((SECONDS + 60))
        elif [ "$SECONDS" -gt "$deadline" ]; then
            fail "nothing came for 60 s after $boxes error boxes; its windows: $(describe_windows "$pid")"
        fi
        sleep 0.1
    done
    [ "$boxes" = "$expected" ] || fail "$boxes error boxes before the title window, expected $expected"
    is_viewable "$title" || fail "the title window is not viewable"
    # No box comes after the title window.
    sleep 0.5
    local others
    others="$(windows_of "$pid" Soravin | grep -vx "$title" || true)"
    [ -z "$others" ] || fail "a window beside the title window: $(describe_windows "$pid")"
    kill -0 "$pid" 2>/dev/null || fail "the program ended after the title window came"
    stop_program "$pid"
    pid=""
    echo "$name: $boxes error boxes, then the title window"
}

sample() {
    mkdir -p "$work/$1"
    cp -r "$root/data/." "$work/$1/"
}

# Nothing there: the recording and the six start-up texts.
mkdir -p "$work/empty"
run_case empty 7

# Pipes in place of a text, the recording and its timings, and a symbolic link that points at
# itself.
sample pipes
rm "$work/pipes/texty/teorie.txt" "$work/pipes/poslech/audio.mp3" "$work/pipes/poslech/audio.vtt"
mkfifo "$work/pipes/texty/teorie.txt" "$work/pipes/poslech/audio.mp3" "$work/pipes/poslech/audio.vtt"
rm "$work/pipes/texty/results2.txt"
ln -s results2.txt "$work/pipes/texty/results2.txt"
run_case pipes 3

# 50 MB of noise, a line of 20 MB and a WAV recording.
sample large
head -c 50000000 /dev/urandom | tr '\032' '\033' >"$work/large/texty/teorie.txt"
awk 'BEGIN { for (i = 0; i < 600000; i++) printf "In the USA, school starts at six. " }' \
    >"$work/large/texty/cviceni jedna.txt"
rm "$work/large/poslech/audio.mp3"
sox -n -r 22050 -c 1 -t wav "$work/large/poslech/audio.mp3" synth 1 sine 440
run_case large 1

# Every name in upper case.
sample upper
(cd "$work/upper" && find . -depth -mindepth 1 | while read -r path; do
    dir="$(dirname "$path")" base="$(basename "$path")"
    upper="$(echo "$base" | tr '[:lower:]' '[:upper:]')"
    [ "$base" = "$upper" ] || mv "$path" "$dir/$upper"
done)
run_case upper 0

# The sample folder on a computer whose sound server is gone: one box, for the recording.
sample nosound
"$SORAVIN_SESSION" --sound-stop
run_case nosound 1
"$SORAVIN_SESSION" --sound-start

echo "5 passed, 0 failed"
