#!/usr/bin/env bash
# Where the text panels' characters are, over the session's accessibility bus: the real program
# in the bundled data folder, asked by e2e_panel_reader.py.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
in_session "$0" "$@"
program="$1"
root="$2"
here="$(cd "$(dirname "$0")" && pwd)"
E2E_CASE="Text panels by screen reader"
cd "$root/data"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
trap 'stop_program "$pid"' EXIT
wait_for_window "$pid" Soravin >/dev/null
/usr/bin/python3 "$here/e2e_panel_reader.py"
