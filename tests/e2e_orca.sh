#!/usr/bin/env bash
# The screen reader Orca's flat review of the transcript (e2e_orca.py): the real program in the
# bundled data folder, with Orca started after it in the same session, under a window manager.
# With SORAVIN_ORCA_LOG=FILE, Orca's debug log is kept there when a check fails.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
in_session "$0" "$@"
program="$1"
root="$2"
here="$(cd "$(dirname "$0")" && pwd)"
E2E_CASE="Orca's flat review"
command -v orca >/dev/null || fail "Orca is not installed (Debian: orca)"
cd "$root/data"
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" &
pid=$!
# Orca starts the speech server, which outlives it: it is ended by the process it notes.
speechd_pid="$XDG_RUNTIME_DIR/speech-dispatcher/pid/speech-dispatcher.pid"
end_all() {
    stop_program "$pid"
    if [ -f "$speechd_pid" ]; then
        kill "$(cat "$speechd_pid")" 2>/dev/null || true
        for _ in $(seq 50); do
            kill -0 "$(cat "$speechd_pid" 2>/dev/null)" 2>/dev/null || break
            sleep 0.1
        done
    fi
}
trap end_all EXIT
wait_for_window "$pid" Soravin >/dev/null
log="$SORAVIN_SESSION_DIR/orca.log"
/usr/bin/python3 "$here/e2e_orca.py" "$log" || {
    [ -z "${SORAVIN_ORCA_LOG:-}" ] || cp "$log" "$SORAVIN_ORCA_LOG" || true
    exit 1
}
