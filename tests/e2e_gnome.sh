#!/usr/bin/env bash
# The program on GNOME's desktop: mutter on Wayland, with Xwayland (tests/session.sh with
# SORAVIN_WINDOW_MANAGER=mutter), with Qt's Wayland plugin installed, as other Qt programs
# bring it along, and XDG_SESSION_TYPE=wayland, as GNOME sets it.
# - As GNOME starts it, the program runs through Xwayland: the title window and the module
#   menu stand at their designed places, framed by GNOME's title bars (read from Xwayland).
# - A platform of one's own (QT_QPA_PLATFORM=wayland) wins: the program runs on Wayland, with
#   no window on Xwayland, and works; the accessibility bus shows its windows.
# - Where only Wayland is there (no DISPLAY), the program starts and works on Wayland, with
#   its windows where mutter puts them, and says nothing about it.
# With SORAVIN_SCREENSHOTS=FOLDER, what mutter shows of each case is written there as PNG.
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
in_session "$0" "$@"
program="$1"
root="$2"
here="$(cd "$(dirname "$0")" && pwd)"
[ "${SORAVIN_WINDOW_MANAGER:-}" = mutter ] || fail "the session must be GNOME's: SORAVIN_WINDOW_MANAGER=mutter"
plugin="$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)"
[ -e "$plugin/platforms/libqwayland-generic.so" ] ||
    fail "Qt's Wayland plugin is not installed (qt6-wayland): the case it makes cannot be tried"
cd "$root/data"

screenshot() {
    if [ -n "${SORAVIN_SCREENSHOTS:-}" ]; then
        mkdir -p "$SORAVIN_SCREENSHOTS"
        # Time for mutter to draw the window just opened.
        sleep 1
        /usr/bin/python3 "$here/screenshot.py" "$SORAVIN_SCREENSHOTS/$1.png"
    fi
}

# frame_of ID: the window's frame on the screen as X Y WIDTH HEIGHT TITLEBAR: its inside
# (xwininfo) widened by the frame mutter announces (_NET_FRAME_EXTENTS: left, right, top,
# bottom), waiting until mutter has framed it.
frame_of() {
    local info extents deadline=$((SECONDS + 10))
    while :; do
        info="$(xwininfo -id "$1")"
        extents="$(xprop -id "$1" -notype _NET_FRAME_EXTENTS 2>/dev/null || true)"
        [[ "$extents" != *"= "* && "$SECONDS" -lt "$deadline" ]] || break
        sleep 0.1
    done
    [[ "$extents" == *"= "* ]] || fail "mutter announces no frame for window $1"
    extents="${extents#*= }"
    local left right top bottom
    IFS=', ' read -r left right top bottom <<<"$extents"
    awk -v l="$left" -v r="$right" -v t="$top" -v b="$bottom" '
        /Absolute upper-left X:/ {x = $4} /Absolute upper-left Y:/ {y = $4}
        /Width:/ {w = $2} /Height:/ {h = $2}
        END {print x - l, y - t, w + l + r, h + t + b, t}' <<<"$info"
}

# at_place ID CAPTION X Y: the window's frame stands at X, Y, waiting for mutter to place it.
at_place() {
    local frame deadline=$((SECONDS + 10))
    while :; do
        frame="$(frame_of "$1")"
        read -r fx fy _ _ titlebar <<<"$frame"
        [ "$fx $fy" != "$3 $4" ] && [ "$SECONDS" -lt "$deadline" ] || break
        sleep 0.1
    done
    [ "$fx $fy" = "$3 $4" ] || fail "the window '$2' stands at $fx, $fy, designed at $3, $4"
    [ "$titlebar" -ge 30 ] || fail "the window '$2' has a title bar of $titlebar pixels, not GNOME's"
    echo "the window '$2' stands at $fx, $fy with GNOME's title bar of $titlebar pixels"
}

E2E_CASE="GNOME on Wayland with Xwayland"
"$program" 2>"$SORAVIN_SESSION_DIR/gnome.err" &
pid=$!
trap 'stop_program "$pid"' EXIT
title="$(wait_for_window "$pid" Soravin)"
[ "$(size_of "$title")" = 1017x702 ] || fail "the title window is $(size_of "$title"), expected 1017x702"
at_place "$title" Soravin 1 0
# The "Výukový modul" button lies at 296, 352, 349 × 37 in the title window.
xdotool mousemove --window "$title" 470 370 click 1
menu="$(wait_for_window "$pid" "Výukový modul")"
at_place "$menu" "Výukový modul" 265 39
screenshot xwayland
stop_program "$pid"
trap - EXIT

for case in own wayland-only; do
    if [ "$case" = own ]; then
        E2E_CASE="GNOME with QT_QPA_PLATFORM=wayland of one's own"
        set -- env QT_QPA_PLATFORM=wayland
    else
        E2E_CASE="Wayland without Xwayland"
        set -- env -u DISPLAY -u XAUTHORITY
    fi
    "$@" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" 2>"$SORAVIN_SESSION_DIR/$case.err" &
    pid=$!
    trap 'stop_program "$pid"' EXIT
    /usr/bin/python3 "$here/e2e_gnome_wayland.py" || fail "the program does not work on Wayland"
    [ -z "$(windows_of "$pid" '.*')" ] || fail "the program has windows on Xwayland"
    kill -0 "$pid" 2>/dev/null || fail "the program ended"
    screenshot "$case"
    stop_program "$pid"
    trap - EXIT
    [ ! -s "$SORAVIN_SESSION_DIR/$case.err" ] ||
        fail "the program said: $(head -c 600 "$SORAVIN_SESSION_DIR/$case.err")"
    echo "$E2E_CASE: the program works on Wayland and says nothing"
done
echo "1 passed, 0 failed"
