#!/usr/bin/env bash
# Starts the built program under a real X server in hostile data folders made here. In each,
# the error boxes come one by one before the title window: each is answered with Return and
# counted, then the title window must come up at its size with the program still running.
# Every wait is bounded. The messages' texts are checked in-process by tst_hostile.
set -euo pipefail
program="$1"
root="$2"

if [ -z "${E2E_INSIDE_X:-}" ]; then
    E2E_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

work="$(mktemp -d)"
pid=""
cleanup() {
    if [ -n "$pid" ]; then
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT

# The size of a window as "WIDTHxHEIGHT".
size_of() {
    xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {print w "x" h}'
}

# run_case NAME BOXES: starts the program in $work/NAME, answers and counts its error boxes
# and expects BOXES of them, then the title window.
run_case() {
    local name="$1" expected="$2"
    local folder="$work/$name"
    (cd "$folder" && exec "$program") &
    pid=$!
    local boxes=0 seen=" " title="" id size deadline=$((SECONDS + 60))
    # Each step, a box or the title window, may take up to 60 s (noise under the sanitizers).
    while [ -z "$title" ]; do
        kill -0 "$pid" 2>/dev/null || { echo "$name: the program ended early" >&2; exit 1; }
        local progressed=0
        for id in $(xdotool search --onlyvisible --name '^Soravin$' 2>/dev/null || true); do
            size="$(size_of "$id")"
            if [ "$size" = "1017x702" ]; then
                title="$id"
                break
            fi
            if [ "${seen#* $id }" = "$seen" ]; then
                seen="$seen$id "
                boxes=$((boxes + 1))
            fi
            # Answered, and awaited until it goes; a key sent to the box alone cannot answer
            # the box after it.
            local gone=0
            for _ in $(seq 1 100); do
                xdotool key --window "$id" Return 2>/dev/null || true
                sleep 0.1
                xwininfo -id "$id" 2>/dev/null | grep -q "IsViewable" || { gone=1; break; }
            done
            [ "$gone" = 1 ] || { echo "$name: an error box stays after Return" >&2; exit 1; }
            progressed=1
        done
        if [ "$progressed" = 1 ]; then
            deadline=$((SECONDS + 60))
        elif [ "$SECONDS" -gt "$deadline" ]; then
            echo "$name: nothing came for 60 s" >&2
            exit 1
        fi
        sleep 0.1
    done
    if [ "$boxes" != "$expected" ]; then
        echo "$name: $boxes error boxes, expected $expected" >&2
        exit 1
    fi
    xwininfo -id "$title" | grep -q "Map State: IsViewable"
    # No box comes after the title window.
    sleep 0.5
    local others
    others="$(xdotool search --onlyvisible --name '^Soravin$' 2>/dev/null | grep -vx "$title" || true)"
    [ -z "$others" ] || { echo "$name: a window beside the title window" >&2; exit 1; }
    kill -0 "$pid"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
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

# Pipes in place of a text and the recording, and a symbolic link that points at itself.
sample pipes
rm "$work/pipes/texty/teorie.txt" "$work/pipes/poslech/audio.mp3"
mkfifo "$work/pipes/texty/teorie.txt" "$work/pipes/poslech/audio.mp3"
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

echo "4 passed, 0 failed"
