#!/usr/bin/env bash
# tests/session.sh COMMAND [ARGS...]
#
# Runs COMMAND in a desktop session of its own, as a learner's desktop has one:
# - an X server (Xvfb, 1280 x 1024) that picks a free display number itself (-displayfd), so
#   two sessions started at once never share a display;
# - a private session bus (dbus-run-session) with the accessibility bus started on it, so the
#   program never starts a bus of its own through the X server, whatever the calling shell has;
# - a PulseAudio server whose default output is a null sink, "soravin_null"; what plays can be
#   recorded from its monitor, "soravin_null.monitor".
# Everything lives in a private runtime folder (also the session's HOME), and everything is
# ended when COMMAND ends, whatever its result; the session's exit status is COMMAND's.
#
# COMMAND sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, SORAVIN_SESSION_DIR and
# SORAVIN_SESSION (this script). A test that takes the sound server away and brings it back
# calls "$SORAVIN_SESSION" --sound-stop and "$SORAVIN_SESSION" --sound-start.
set -euo pipefail

self="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/$(basename "${BASH_SOURCE[0]}")"

say() { echo "session: $*" >&2; }

# wait_until SECONDS COMMAND...: runs COMMAND every 0.05 s until it succeeds; fails after SECONDS.
wait_until() {
    local seconds="$1"
    shift
    local deadline=$((SECONDS + seconds))
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.05
    done
}

sound_pid_file() { echo "$SORAVIN_SESSION_DIR/pulse.pid"; }

sound_start() {
    # As root PulseAudio warns that it is meant for a user; it runs all the same.
    # Started from a subshell, so that no shell reports it as its job when it is killed.
    (
        pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
            --log-target=file:"$SORAVIN_SESSION_DIR/pulse.log" \
            -L "module-native-protocol-unix auth-anonymous=1" \
            -L "module-null-sink sink_name=soravin_null rate=44100 channels=2" \
            </dev/null >>"$SORAVIN_SESSION_DIR/pulse.out" 2>&1 &
        echo $! >"$(sound_pid_file)"
    )
    if ! wait_until 20 pactl info; then
        say "the sound server did not come up:"
        tail -n 20 "$SORAVIN_SESSION_DIR/pulse.log" "$SORAVIN_SESSION_DIR/pulse.out" >&2 || true
        return 1
    fi
    pactl set-default-sink soravin_null
}

sound_stop() {
    local pid
    pid="$(cat "$(sound_pid_file)" 2>/dev/null || true)"
    [ -n "$pid" ] || return 0
    kill -KILL "$pid" 2>/dev/null || true
    wait_until 10 bash -c "! kill -0 $pid" || true
    rm -f "$(sound_pid_file)" "$XDG_RUNTIME_DIR/pulse/pid"
}

case "${1:-}" in
--sound-start)
    sound_start
    exit
    ;;
--sound-stop)
    sound_stop
    exit
    ;;
--inside)
    # On the session bus: the accessibility bus and the sound server, then the command.
    shift
    /usr/libexec/at-spi-bus-launcher --launch-immediately \
        </dev/null >"$SORAVIN_SESSION_DIR/at-spi.log" 2>&1 &
    atspi=$!
    inside_cleanup() {
        sound_stop
        kill "$atspi" 2>/dev/null || true
        wait "$atspi" 2>/dev/null || true
    }
    trap inside_cleanup EXIT
    sound_start
    status=0
    "$@" || status=$?
    exit "$status"
    ;;
"" | -*)
    say "usage: $0 COMMAND [ARGS...]"
    exit 2
    ;;
esac

# The private runtime folder, the X server, then the session bus around the rest.
SORAVIN_SESSION_DIR="$(mktemp -d "${TMPDIR:-/tmp}/soravin-session.XXXXXX")"
export SORAVIN_SESSION_DIR SORAVIN_SESSION="$self"
export XDG_RUNTIME_DIR="$SORAVIN_SESSION_DIR/runtime" HOME="$SORAVIN_SESSION_DIR/home"
mkdir -m 700 "$XDG_RUNTIME_DIR" "$HOME"
unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER PULSE_SINK AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY \
    SESSION_MANAGER QT_QPA_PLATFORM

xvfb=""
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$SORAVIN_SESSION_DIR"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset \
    3>"$SORAVIN_SESSION_DIR/display" </dev/null >"$SORAVIN_SESSION_DIR/xvfb.log" 2>&1 &
xvfb=$!
if ! wait_until 30 grep -q . "$SORAVIN_SESSION_DIR/display"; then
    say "the X server did not come up:"
    cat "$SORAVIN_SESSION_DIR/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$SORAVIN_SESSION_DIR/display")"

status=0
dbus-run-session -- "$self" --inside "$@" || status=$?
exit "$status"
