# Shared by the end-to-end tests: the session, windows followed by the process they belong to,
# and failures that say which case failed, what was expected and what was seen.
#   source "$(dirname "$0")/e2e_lib.sh"; in_session "$0" "$@"

# in_session SCRIPT ARGS...: runs the calling script again inside a desktop session of its own
# (tests/session.sh), unless it already runs in one.
in_session() {
    if [ -z "${SORAVIN_SESSION:-}" ]; then
        exec "$(dirname "${BASH_SOURCE[0]}")/session.sh" "$@"
    fi
}

# The case being run, for the failure messages.
E2E_CASE="${E2E_CASE:-start}"
fail() {
    echo "FAIL: $E2E_CASE: $*" >&2
    echo "0 passed, 1 failed"
    exit 1
}
# A command that fails under set -e says where, instead of ending the test without a word.
trap 'echo "FAIL: $E2E_CASE: line $LINENO: \"$BASH_COMMAND\" failed" >&2' ERR

# windows_of PID CAPTION: the ids of the mapped top-level windows of that process with that
# caption. A window's id says nothing of its owner: the X server hands the ids of a program
# that has ended to the next one, and a window outlives its program while another process
# (a bus it started, say) holds the program's connection to the X server.
windows_of() {
    xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null || true
}

# size_of ID: the window's size as WIDTHxHEIGHT, empty when it is gone.
size_of() {
    xwininfo -id "$1" 2>/dev/null | awk '/Width:/ {w = $2} /Height:/ {h = $2} END {if (w) print w "x" h}'
}

is_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q "Map State: IsViewable"; }

# wait_for_window PID CAPTION [SIZE]: waits up to 60 s for the process's first mapped window
# with that caption (and size) and prints its id.
wait_for_window() {
    local pid="$1" caption="$2" size="${3:-}" id deadline=$((SECONDS + 60))
    while [ "$SECONDS" -lt "$deadline" ]; do
        kill -0 "$pid" 2>/dev/null || fail "the program ended before its window '$caption' came"
        for id in $(windows_of "$pid" "$caption"); do
            if [ -z "$size" ] || [ "$(size_of "$id")" = "$size" ]; then
                echo "$id"
                return 0
            fi
        done
        sleep 0.1
    done
    fail "no window '$caption'${size:+ of $size} within 60 s; its windows: $(describe_windows "$pid")"
}

# describe_windows PID: the process's mapped windows, as "'caption' WIDTHxHEIGHT" each.
describe_windows() {
    local id out=""
    for id in $(xdotool search --all --onlyvisible --pid "$1" --name '.*' 2>/dev/null || true); do
        out="$out '$(xdotool getwindowname "$id" 2>/dev/null)' $(size_of "$id");"
    done
    echo "${out:- none}"
}

# press_return_in ID: gives the window the keyboard and presses Return there. The key goes to
# whichever window has the keyboard, never to the window by its id: pressed into a window
# that the press itself closes (a message box), xdotool's "key --window" stops between the
# press and the release, the key stays down and the server repeats it into every box after.
press_return_in() {
    xdotool windowfocus --sync "$1" 2>/dev/null || return 0
    xdotool key Return 2>/dev/null || true
}

# stop_program PID: ends the program and waits for it.
stop_program() {
    kill "$1" 2>/dev/null || true
    wait "$1" 2>/dev/null || true
}
