#!/usr/bin/env bash
# tests/session.sh COMMAND [ARGS...]
#
# Runs COMMAND in a desktop session of its own, as a learner's desktop has one:
# - an X server (Xvfb, 1280 x 1024 unless SORAVIN_SCREEN says otherwise) that picks a free
#   display number itself (-displayfd), so two sessions started at once never share a display;
# - a private session bus (dbus-run-session) with the accessibility bus started on it, so the
#   program never starts a bus of its own through the X server, whatever the calling shell has;
# - a sound server whose default output is a null sink, "soravin_null"; what plays can be
#   recorded from its monitor, "soravin_null.monitor". SORAVIN_SOUND_SERVER chooses the server:
#   "pulseaudio" (the default) or "pipewire" (pipewire, wireplumber and pipewire-pulse, as a
#   Debian desktop runs them). Either way clients reach it through the PulseAudio protocol at
#   $XDG_RUNTIME_DIR/pulse/native, and pactl, parec and paplay work against it. Without a tone
#   source (below) the only input is that monitor, and both servers make it the default input.
#   The session says on stderr which server it starts ("session: sound server: ...").
# Three variables make the desktop a learner's laptop rather than the bare X server (without
# them it is as above):
#   SORAVIN_SCREEN=WIDTHxHEIGHT       the X server's screen size (default 1280x1024);
#   SORAVIN_WINDOW_MANAGER=openbox    a window manager, Openbox, that frames every window with
#                                     a title bar and announces the frames
#                                     (_NET_FRAME_EXTENTS) and the free area (_NET_WORKAREA);
#   SORAVIN_WINDOW_MANAGER=mutter     GNOME's compositor, mutter, on Wayland, nested in the X
#                                     server (mutter --wayland --nested) with an output of the
#                                     screen's size, and Xwayland, which frames X windows with
#                                     GNOME's own title bars; COMMAND then sees Xwayland as
#                                     DISPLAY (with its XAUTHORITY), WAYLAND_DISPLAY and
#                                     XDG_SESSION_TYPE=wayland, as on a GNOME desktop, and the
#                                     X server mutter is nested in as SORAVIN_OUTER_DISPLAY,
#                                     which shows what mutter draws (tests/screenshot.py);
#   SORAVIN_PANEL=HEIGHT              with the window manager, a task bar of HEIGHT pixels
#                                     along the bottom (tests/panel.py) that reserves its strip
#                                     (_NET_WM_STRUT_PARTIAL), so the free area is that much
#                                     lower than the screen.
# The session waits until the window manager runs and the free area is what the panel leaves.
# Everything lives in a private runtime folder (also the session's HOME), and everything is
# ended when COMMAND ends, whatever its result; the session's exit status is COMMAND's.
#
# COMMAND sees DISPLAY, DBUS_SESSION_BUS_ADDRESS, XDG_RUNTIME_DIR, SORAVIN_SESSION_DIR,
# SORAVIN_SOUND_SERVER, the desktop's SORAVIN_SCREEN, SORAVIN_WINDOW_MANAGER and SORAVIN_PANEL
# (the last two empty when there are none) and SORAVIN_SESSION (this script), which it calls to
# change the sound server under the program:
#   "$SORAVIN_SESSION" --sound-stop     the server goes away: its processes are killed (-KILL).
#   "$SORAVIN_SESSION" --sound-start    the server back, with soravin_null loaded and the
#                                       default output, as at session start; a server still
#                                       there, running or stalled, is ended first.
#   "$SORAVIN_SESSION" --sound-stall    the server stops answering: its processes are stopped
#                                       (SIGSTOP); they keep their connections.
#   "$SORAVIN_SESSION" --sound-resume   the stalled server goes on (SIGCONT).
#   "$SORAVIN_SESSION" --tone-source NAME HZ
#                                       a microphone: a source NAME that delivers a sine tone of
#                                       HZ, made the default input; prints a handle for
#                                       --tone-source-remove. It streams in real time in small
#                                       pieces, as a sound card's input does. (PulseAudio: pacat
#                                       into a sink of its own, whose monitor is remapped to a
#                                       source; PipeWire: module-pipe-source fed by sox through
#                                       a fifo.)
#   "$SORAVIN_SESSION" --tone-source-remove HANDLE
#                                       the microphone unplugged: the source goes away.
# Each prints what went wrong to stderr and exits non-zero when it fails. Stopping the server
# takes its tone sources with it; their handles are then forgotten.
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

# Whether process PID has ended (a zombie waiting to be reaped has).
gone() {
    local stat
    stat="$(cat "/proc/$1/stat" 2>/dev/null)" || return 0
    stat="${stat##*) }"
    [ "${stat%% *}" = Z ]
}

# The chosen sound server, checked before anything else is done.
SORAVIN_SOUND_SERVER="${SORAVIN_SOUND_SERVER:-pulseaudio}"
case "$SORAVIN_SOUND_SERVER" in
pulseaudio | pipewire) export SORAVIN_SOUND_SERVER ;;
*)
    say "SORAVIN_SOUND_SERVER is \"$SORAVIN_SOUND_SERVER\": it must be pulseaudio or pipewire"
    exit 2
    ;;
esac

# The desktop's screen, window manager and panel, checked before anything else is done too.
SORAVIN_SCREEN="${SORAVIN_SCREEN:-1280x1024}"
SORAVIN_WINDOW_MANAGER="${SORAVIN_WINDOW_MANAGER:-}"
SORAVIN_PANEL="${SORAVIN_PANEL:-}"
if ! [[ "$SORAVIN_SCREEN" =~ ^[1-9][0-9]*x[1-9][0-9]*$ ]]; then
    say "SORAVIN_SCREEN is \"$SORAVIN_SCREEN\": it must be WIDTHxHEIGHT, as 1280x720"
    exit 2
fi
case "$SORAVIN_WINDOW_MANAGER" in
"" | openbox | mutter) ;;
*)
    say "SORAVIN_WINDOW_MANAGER is \"$SORAVIN_WINDOW_MANAGER\": it must be openbox, mutter or" \
        "empty"
    exit 2
    ;;
esac
if [ -n "$SORAVIN_PANEL" ]; then
    if ! [[ "$SORAVIN_PANEL" =~ ^[1-9][0-9]*$ && "$SORAVIN_PANEL" -lt "${SORAVIN_SCREEN#*x}" ]]; then
        say "SORAVIN_PANEL is \"$SORAVIN_PANEL\": it must be a height in pixels below the screen's"
        exit 2
    fi
    if [ -z "$SORAVIN_WINDOW_MANAGER" ]; then
        say "SORAVIN_PANEL needs SORAVIN_WINDOW_MANAGER: only a window manager takes a" \
            "panel's strip out of the free area"
        exit 2
    fi
    if [ "$SORAVIN_WINDOW_MANAGER" = mutter ]; then
        say "SORAVIN_PANEL needs SORAVIN_WINDOW_MANAGER=openbox: GNOME's own bar is the shell's"
        exit 2
    fi
fi
export SORAVIN_SCREEN SORAVIN_WINDOW_MANAGER SORAVIN_PANEL

# The server's processes, one "name pid" a line.
sound_pid_file() { echo "$SORAVIN_SESSION_DIR/sound.pids"; }
sound_pids() { awk '{ print $2 }' "$(sound_pid_file)" 2>/dev/null || true; }

# daemon NAME COMMAND...: starts COMMAND in the background with its output in NAME.log, and
# notes its process. Started from a subshell, so that no shell reports it as its job when it
# is killed.
daemon() {
    local name="$1"
    shift
    (
        "$@" </dev/null >>"$SORAVIN_SESSION_DIR/$name.log" 2>&1 &
        echo "$name $!" >>"$(sound_pid_file)"
    )
}

sound_failed() {
    say "the sound server did not come up:"
    local log
    for log in "$SORAVIN_SESSION_DIR"/{pulse,pipewire,wireplumber,pipewire-pulse}.log; do
        if [ -f "$log" ]; then
            tail -n 20 "$log" >&2
        fi
    done
}

default_sink_is_null() {
    pactl set-default-sink soravin_null && [ "$(pactl get-default-sink)" = soravin_null ]
}

sound_start() {
    [ -z "$(sound_pids)" ] || sound_stop
    case "$SORAVIN_SOUND_SERVER" in
    pulseaudio)
        # As root PulseAudio warns that it is meant for a user; it runs all the same.
        daemon pulse pulseaudio -n --daemonize=no --exit-idle-time=-1 --use-pid-file=no \
            --log-target=stderr \
            -L "module-native-protocol-unix auth-anonymous=1" \
            -L "module-null-sink sink_name=soravin_null rate=44100 channels=2"
        wait_until 20 pactl info || { sound_failed; return 1; }
        ;;
    pipewire)
        # The three daemons as a desktop's user services start them, each on its own. As root
        # they warn about realtime scheduling and the missing logind and bluez; harmless.
        daemon pipewire pipewire
        wait_until 20 test -S "$XDG_RUNTIME_DIR/pipewire-0" || { sound_failed; return 1; }
        daemon wireplumber wireplumber
        # pipewire-pulse makes its folder only when it finds none, and gives up when the folder
        # comes between its look and its mkdir, as pactl's polling below makes it: it is made
        # first.
        mkdir -p -m 700 "$XDG_RUNTIME_DIR/pulse"
        daemon pipewire-pulse pipewire-pulse
        wait_until 20 pactl info || { sound_failed; return 1; }
        # Described as PulseAudio describes it, for the program's list of outputs.
        pactl load-module module-null-sink sink_name=soravin_null rate=44100 channels=2 \
            "sink_properties='device.description=\"Null Output\"'" >/dev/null ||
            { sound_failed; return 1; }
        ;;
    esac
    # The server takes the default only once the session manager has seen the sink.
    wait_until 20 default_sink_is_null || { sound_failed; return 1; }
}

sound_stop() {
    tones_forget
    local pid pids
    pids="$(sound_pids)"
    [ -n "$pids" ] || return 0
    for pid in $pids; do
        kill -KILL "$pid" 2>/dev/null || true
    done
    for pid in $pids; do
        wait_until 10 gone "$pid" || say "process $pid did not end"
    done
    rm -f "$(sound_pid_file)" "$XDG_RUNTIME_DIR/pulse/pid" "$XDG_RUNTIME_DIR/pulse/native" \
        "$XDG_RUNTIME_DIR"/pipewire-0*
}

# sound_signal SIGNAL: sends SIGNAL to each of the server's processes.
sound_signal() {
    local pid pids
    pids="$(sound_pids)"
    if [ -z "$pids" ]; then
        say "no sound server runs"
        return 1
    fi
    for pid in $pids; do
        kill "-$1" "$pid"
    done
}

# Tone sources: a file for each, named by its handle (the module's index), holding the
# process of its sox feeder and its fifo when it has them.
tone_dir() { echo "$SORAVIN_SESSION_DIR/tones"; }

tone_source() {
    local name="$1" hz="$2" index fifo="" feeder="" air=""
    if ! [[ "$name" =~ ^[A-Za-z0-9_.-]+$ && "$hz" =~ ^[0-9]+$ ]]; then
        say "usage: $self --tone-source NAME HZ"
        return 2
    fi
    mkdir -p "$(tone_dir)"
    case "$SORAVIN_SOUND_SERVER" in
    pulseaudio)
        # As a sound card's microphone streams: in small pieces, in real time. A pipe source
        # fed 5 ms of the tone every 5 ms by the clock (tests/tonefeed.py); the source makes
        # its fifo itself. PulseAudio's sine source hands its sound on in blocks of about 2 s,
        # which no microphone does.
        fifo="$(tone_dir)/$name.fifo"
        rm -f "$fifo"
        index="$(pactl load-module module-pipe-source source_name="$name" file="$fifo" \
            format=s16le rate=44100 channels=1)" || return 1
        (exec python3 "$(dirname "$self")/tonefeed.py" "$hz" >"$fifo") \
            </dev/null >/dev/null 2>>"$SORAVIN_SESSION_DIR/tone-$name.log" &
        feeder=$!
        disown "$feeder"
        ;;
    pipewire)
        # PipeWire has no sine source: a pipe source, with sox writing an hour of the tone
        # into its fifo as fast as the source reads it.
        fifo="$(tone_dir)/$name.fifo"
        rm -f "$fifo"
        mkfifo "$fifo"
        (exec sox -n -r 44100 -c 1 -b 16 -e signed -L -t raw - synth 3600 sine "$hz" \
            >"$fifo") </dev/null >/dev/null 2>>"$SORAVIN_SESSION_DIR/tone-$name.log" &
        feeder=$!
        # Not a job of this shell, which would report that it was killed.
        disown "$feeder"
        if ! index="$(pactl load-module module-pipe-source source_name="$name" file="$fifo" \
            format=s16le rate=44100 channels=1)"; then
            kill -KILL "$feeder" 2>/dev/null || true
            rm -f "$fifo"
            return 1
        fi
        ;;
    esac
    echo "$feeder ${fifo:--} ${air:--}" >"$(tone_dir)/$index"
    if ! wait_until 10 default_source_is "$name"; then
        say "the tone source $name did not become the default input"
        tone_remove "$index" || true
        return 1
    fi
    echo "$index"
}

default_source_is() {
    pactl set-default-source "$1" && [ "$(pactl get-default-source)" = "$1" ]
}

# tone_end HANDLE: kills the source's feeder and forgets the source.
# A feeder written as -PID is a process group.
tone_end() {
    local feeder="" fifo="" air=""
    read -r feeder fifo air <"$(tone_dir)/$1" || true
    [ "$fifo" != - ] || fifo=""
    if [ -n "$feeder" ]; then
        # sox holds on to a write into a fifo that nobody reads any more; only -KILL ends it.
        kill -KILL -- "$feeder" 2>/dev/null || true
        wait_until 5 gone "${feeder#-}" || say "process ${feeder#-} did not end"
    fi
    rm -f "$(tone_dir)/$1" ${fifo:+"$fifo"}
}

tone_remove() {
    local handle="$1"
    if ! [[ "$handle" =~ ^[0-9]+$ && -f "$(tone_dir)/$handle" ]]; then
        say "no tone source has the handle \"$handle\""
        return 1
    fi
    local status=0 feeder="" fifo="" air=""
    read -r feeder fifo air <"$(tone_dir)/$handle" || true
    pactl unload-module "$handle" || status=$?
    tone_end "$handle"
    if [ -n "$air" ] && [ "$air" != - ]; then
        pactl unload-module "$air" || status=$?
    fi
    return "$status"
}

# All tone sources' feeders ended: the server and its sources are gone.
tones_forget() {
    local file
    for file in "$(tone_dir)"/*; do
        if [[ "${file##*/}" =~ ^[0-9]+$ ]]; then
            tone_end "${file##*/}"
        fi
    done
}

# free_area_is X Y WIDTH HEIGHT: whether the window manager announces that free area (on the
# first of its desktops; Openbox has four, alike).
free_area_is() {
    local area
    area="$(xprop -root -notype _NET_WORKAREA 2>/dev/null)" || return 1
    [[ "$area, " == "_NET_WORKAREA = $1, $2, $3, $4, "* ]]
}

# mutter_start: GNOME's compositor nested in the X server, on the session bus, with Xwayland;
# DISPLAY, XAUTHORITY, WAYLAND_DISPLAY and XDG_SESSION_TYPE then name its session. It runs once
# Xwayland answers and mutter manages it and announces the free area.
mutter_start() {
    local log="$SORAVIN_SESSION_DIR/mutter.log" width="${SORAVIN_SCREEN%x*}"
    local height="${SORAVIN_SCREEN#*x}" xdisplay="" auth=""
    export SORAVIN_OUTER_DISPLAY="$DISPLAY"
    WAYLAND_DISPLAY="soravin-wayland-$$"
    MUTTER_DEBUG_DUMMY_MODE_SPECS="$SORAVIN_SCREEN" \
        mutter --wayland --nested --wayland-display "$WAYLAND_DISPLAY" \
        </dev/null >"$log" 2>&1 &
    mutter=$!
    mutter_failed() {
        say "mutter did not come up:"
        tail -n 20 "$log" >&2
        exit 1
    }
    wait_until 30 grep -q "Using public X11 display" "$log" || mutter_failed
    xdisplay="$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$log" | head -n 1)"
    # Xwayland lets in only the clients with mutter's key.
    wait_until 30 compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" || mutter_failed
    auth="$(compgen -G "$XDG_RUNTIME_DIR/.mutter-Xwaylandauth.*" | head -n 1)"
    export DISPLAY="$xdisplay" XAUTHORITY="$auth" WAYLAND_DISPLAY XDG_SESSION_TYPE=wayland
    wait_until 30 free_area_is 0 0 "$width" "$height" || mutter_failed
    say "window manager: mutter $(mutter --version | sed -n 's/^mutter //p' | head -n 1)" \
        "on Wayland, Xwayland $DISPLAY, screen $SORAVIN_SCREEN"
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
--sound-stall)
    sound_signal STOP
    exit
    ;;
--sound-resume)
    sound_signal CONT
    exit
    ;;
--tone-source)
    [ $# -eq 3 ] || { say "usage: $self --tone-source NAME HZ"; exit 2; }
    tone_source "$2" "$3"
    exit
    ;;
--tone-source-remove)
    [ $# -eq 2 ] || { say "usage: $self --tone-source-remove HANDLE"; exit 2; }
    tone_remove "$2"
    exit
    ;;
--inside)
    # On the session bus: the accessibility bus and the sound server, then the command.
    shift
    /usr/libexec/at-spi-bus-launcher --launch-immediately \
        </dev/null >"$SORAVIN_SESSION_DIR/at-spi.log" 2>&1 &
    atspi=$!
    mutter=""
    inside_cleanup() {
        sound_stop
        if [ -n "$mutter" ]; then
            kill "$mutter" 2>/dev/null || true
            wait "$mutter" 2>/dev/null || true
        fi
        kill "$atspi" 2>/dev/null || true
        wait "$atspi" 2>/dev/null || true
    }
    trap inside_cleanup EXIT
    if [ "$SORAVIN_WINDOW_MANAGER" = mutter ]; then
        mutter_start
    fi
    say "sound server: $SORAVIN_SOUND_SERVER"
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
unset DBUS_SESSION_BUS_ADDRESS PULSE_SERVER PULSE_SINK PULSE_SOURCE PULSE_RUNTIME_PATH \
    PIPEWIRE_RUNTIME_DIR PIPEWIRE_REMOTE AT_SPI_BUS_ADDRESS WAYLAND_DISPLAY SESSION_MANAGER \
    QT_QPA_PLATFORM XDG_SESSION_TYPE XAUTHORITY SORAVIN_OUTER_DISPLAY

xvfb="" wm="" panel=""
cleanup() {
    local pid
    # The panel and the window manager before the X server they are clients of.
    for pid in $panel $wm $xvfb; do
        kill "$pid" 2>/dev/null || true
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$SORAVIN_SESSION_DIR"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 "${SORAVIN_SCREEN}x24" -nolisten tcp -noreset \
    3>"$SORAVIN_SESSION_DIR/display" </dev/null >"$SORAVIN_SESSION_DIR/xvfb.log" 2>&1 &
xvfb=$!
if ! wait_until 30 grep -q . "$SORAVIN_SESSION_DIR/display"; then
    say "the X server did not come up:"
    cat "$SORAVIN_SESSION_DIR/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n 1 "$SORAVIN_SESSION_DIR/display")"

if [ "$SORAVIN_WINDOW_MANAGER" = openbox ]; then
    openbox --sm-disable </dev/null >"$SORAVIN_SESSION_DIR/openbox.log" 2>&1 &
    wm=$!
    # It runs once it has put its check window on the root and announced the free area.
    if ! wait_until 30 free_area_is 0 0 "${SORAVIN_SCREEN%x*}" "${SORAVIN_SCREEN#*x}"; then
        say "the window manager did not come up:"
        cat "$SORAVIN_SESSION_DIR/openbox.log" >&2
        exit 1
    fi
    say "window manager: $SORAVIN_WINDOW_MANAGER, screen $SORAVIN_SCREEN"
fi
if [ -n "$SORAVIN_PANEL" ]; then
    python3 "$(dirname "$self")/panel.py" "$SORAVIN_PANEL" \
        </dev/null >"$SORAVIN_SESSION_DIR/panel.log" 2>&1 &
    panel=$!
    if ! wait_until 30 free_area_is 0 0 "${SORAVIN_SCREEN%x*}" \
        "$((${SORAVIN_SCREEN#*x} - SORAVIN_PANEL))"; then
        say "the panel did not take its strip out of the free area:"
        cat "$SORAVIN_SESSION_DIR/panel.log" >&2
        xprop -root _NET_WORKAREA >&2 || true
        exit 1
    fi
    say "panel: $SORAVIN_PANEL pixels along the bottom"
fi

status=0
dbus-run-session -- "$self" --inside "$@" || status=$?
exit "$status"
