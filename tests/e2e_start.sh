#!/usr/bin/env bash
# Starts the built program under a real X server in the bundled data folder, waits for the
# title window, opens the module menu with a click on its button, and checks that both
# windows are on the screen.
set -euo pipefail
program="$1"
root="$2"

if [ -z "${E2E_INSIDE_X:-}" ]; then
    E2E_INSIDE_X=1 exec xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$@"
fi

data="$root/data"
if [ ! -d "$data" ]; then
    data="$(mktemp -d)"
    trap 'rm -rf "$data"' EXIT
fi
cd "$data"
"$program" &
pid=$!
cleanup() { kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; }
trap cleanup EXIT

# wait_for NAME: the id of the mapped top-level window with that caption.
wait_for() {
    local id
    for _ in $(seq 1 300); do
        kill -0 "$pid" 2>/dev/null || { echo "the program ended early" >&2; exit 1; }
        id="$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1 || true)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    echo "no window '$1' appeared" >&2
    exit 1
}

title="$(wait_for Soravin)"
geometry="$(xwininfo -id "$title")"
echo "$geometry" | grep -q "Map State: IsViewable"
echo "$geometry" | grep -q "Width: 1017"
echo "$geometry" | grep -q "Height: 702"
echo "title window is up"

# The "Výukový modul" button lies at 296, 352, 349 × 37 in the title window.
xdotool mousemove --window "$title" 470 370 click 1
wait_for "Výukový modul" >/dev/null
echo "module menu is up"
kill -0 "$pid"
echo "1 passed, 0 failed"
