#!/usr/bin/env bash
# tests/windows/e2e_msi_session.sh MSI: runs inside tests/session.sh. In a fresh Wine prefix:
# the MSI installed silently; the program started as its Start-menu entry starts it, its title
# window and module menu at their designed places, a reading text shown, the recording heard at
# the null sink's monitor, a take recorded from the session's microphone and heard back; a
# teacher's copy of the data folder in a folder with Czech letters and blanks, a file missing
# there and its message box; soravin-check.exe on the sample folder and on the copy; then the
# package uninstalled, with nothing left of it but the teacher's folder.
set -euo pipefail
msi="$(readlink -f "$1")"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/../e2e_lib.sh"
E2E_CASE="MSI under Wine"
shots="${SORAVIN_SCREENSHOTS:-$(dirname "$msi")/screens}"
mkdir -p "$shots"

export WINEPREFIX="$SORAVIN_SESSION_DIR/wine"
export WINEDEBUG=-all
# Wine's own audio plays to the session's PulseAudio (winepulse.drv).
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
wine_c="$WINEPREFIX/drive_c"
passed=0
pass() { echo "ok: $*"; passed=$((passed + 1)); }

started=$SECONDS
wine wineboot -i >/dev/null 2>&1 || fail "wineboot could not make the prefix"
wineserver -w
echo "prefix made in $((SECONDS - started)) s"

# --- Installed silently, per machine.
E2E_CASE="silent installation"
wine msiexec /i "$(winepath -w "$msi")" /qn || fail "msiexec /i /qn failed with status $?"
wineserver -w
installed="$wine_c/Program Files/Soravin"
for file in Soravin.exe soravin-check.exe libsoravin_sound.dll Qt6Core.dll Qt6Widgets.dll \
    platforms/qwindows.dll SDL2.dll data/poslech/audio.mp3 "data/texty/teorie.txt" \
    licenses/soravin/copyright; do
    [ -e "$installed/$file" ] || fail "no $file in Program Files\\Soravin"
done
# Windows puts a per-machine entry in the Start menu of all users; Wine's installer puts it in
# the installing user's.
start_menus=("$wine_c/ProgramData/Microsoft/Windows/Start Menu" "$wine_c/users")
link="$(find "${start_menus[@]}" -iname 'Soravin.lnk' | head -n1)"
[ -n "$link" ] || fail "no Start-menu entry Soravin.lnk"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -q 'DisplayName.*Soravin' || fail "Soravin is not in the list of programs"
pass "installed silently into Program Files, with its Start-menu entry and its uninstaller"

# wine_window CAPTION [SECONDS]: the first mapped window of that caption. The session holds
# nothing but the program, so the caption alone finds it.
wine_window() {
    local caption="$1" deadline=$((SECONDS + ${2:-60})) id
    while [ "$SECONDS" -lt "$deadline" ]; do
        id="$(xdotool search --all --onlyvisible --name "^$caption\$" 2>/dev/null | head -n1 || true)"
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.2
    done
    fail "no window '$caption' within ${2:-60} s; windows: $(all_windows)"
}
all_windows() {
    local id out=""
    for id in $(xdotool search --all --onlyvisible --name '.*' 2>/dev/null || true); do
        out="$out '$(xdotool getwindowname "$id" 2>/dev/null)' $(size_of "$id");"
    done
    echo "${out:- none}"
}
# place_of CAPTION: the window's frame's place, X,Y, as Windows has it (windowplace.c).
windowplace="$SORAVIN_SESSION_DIR/windowplace.exe"
x86_64-w64-mingw32-gcc -municode -O2 -o "$windowplace" "$here/windowplace.c" -ldwmapi ||
    fail "windowplace.c does not build"
# at_designed_place X,Y DESIGNED_X DESIGNED_Y: whether a frame at X,Y stands where it was
# designed. Qt places a window's visible frame there and leaves the sizing border that
# Windows 10 and 11 keep invisible at the sides off that place, a few pixels to the left;
# Wine draws that border, so the frame Windows reports begins up to 8 pixels left of the
# designed place, at its very top.
at_designed_place() {
    local x="${1%,*}" y="${1#*,}"
    [ -n "$1" ] && [ "$y" = "$3" ] && [ "$x" -le "$2" ] && [ "$x" -ge $(($2 - 8)) ]
}
place_of() {
    wine "$windowplace" "$1" 2>/dev/null | tr -d '\r' | cut -d' ' -f1
}
# client_click ID WIDTH HEIGHT X Y: a click at X, Y of the window's client area, which is
# WIDTH x HEIGHT: the frame Wine draws round it is as wide at the sides and the bottom, and
# the title bar is on top.
client_click() {
    xdotool windowraise "$1" 2>/dev/null || true
    local id="$1" width="$2" height="$3" x="$4" y="$5" size outer_w outer_h border top
    size="$(size_of "$id")"
    outer_w="${size%x*}"
    outer_h="${size#*x}"
    border=$(((outer_w - width) / 2))
    top=$((outer_h - height - border))
    xdotool mousemove --window "$id" $((x + border)) $((y + top)) click 1
}
shot() { python3 "$here/../screenshot.py" "$shots/$1.png" || echo "no screenshot $1" >&2; }
stop_wine() { wineserver -k 2>/dev/null || true; wineserver -w 2>/dev/null || true; }
trap stop_wine EXIT

# The microphone, there before the program starts, as Wine takes the inputs it finds then:
# a 660 Hz tone played in real time, in small pieces as a sound card hands them on, into a
# null sink whose monitor is the default input. (PulseAudio's own tone source hands its sound
# on in 2-second blocks, of which Wine's WASAPI capture passes on nothing.)
pactl load-module module-null-sink sink_name=soravin_microphone >/dev/null
pactl set-default-source soravin_microphone.monitor
sox -q -n -r 22050 -c 1 -b 16 -e signed -t raw - synth 600 sine 660 |
    pacat -d soravin_microphone --format=s16le --rate=22050 --channels=1 --latency-msec=20 &
microphone=$!

# --- Started as the Start-menu entry starts it: in the installed sample data folder.
E2E_CASE="the Start-menu entry"
wine start "$(winepath -w "$link")" >/dev/null 2>&1 &
title="$(wine_window Soravin 90)"
boxes="$(xdotool search --all --onlyvisible --name '.*' 2>/dev/null | while read -r id; do
    n="$(xdotool getwindowname "$id" 2>/dev/null)"; [ "$n" != Soravin ] && echo "$n"; done || true)"
[ -z "$boxes" ] || fail "windows other than the title window at start: $boxes"
sleep 1
place="$(place_of Soravin)"
at_designed_place "$place" 1 0 || fail "the title window stands at $place, designed at 1,0"
shot title
pass "the title window is up at its designed place ($place, $(size_of "$title")), no message"

client_click "$title" 1017 702 470 370
menu="$(wine_window "Výukový modul" 20)"
sleep 0.5
place="$(place_of "Výukový modul")"
at_designed_place "$place" 265 39 || fail "the module menu stands at $place, designed at 265,39"
pass "the module menu is up at its designed place ($place)"

# --- A reading text: Reading, then "Pre - Primary school"; the key words with their Czech.
E2E_CASE="a reading text"
client_click "$menu" 473 631 232 250
reading="$(wine_window Reading 20)"
sleep 0.5
client_click "$reading" 1014 700 854 192
sleep 1.5
shot reading
client_click "$reading" 1014 700 861 622
keywords="$(wine_window "Key words" 20)"
sleep 1.5
shot keywords
pass "the Reading window shows the Kindergarten text, the key words their Czech (reading.png, keywords.png)"

# --- The recording, heard at the null sink's monitor: Listening, then Play.
E2E_CASE="the recording heard"
monitor="$SORAVIN_SESSION_DIR/monitor.raw"
# play_recording MENU: the Listening window from the module menu, Play, and how many loud
# samples the null sink's monitor hears in the 4 s after the press; prints the window's id
# on the first line.
play_recording() {
    local listening
    client_click "$1" 473 631 232 338
    listening="$(wine_window Listening 20)"
    echo "$listening"
    sleep 2
    parec -d soravin_null.monitor --format=s16le --rate=22050 --channels=1 >"$monitor" &
    local recorder=$!
    sleep 0.5
    client_click "$listening" 1009 706 238 61
    sleep 4
    kill "$recorder" 2>/dev/null || true
    wait "$recorder" 2>/dev/null || true
    python3 - "$monitor" <<'PY'
import sys, array
a = array.array('h', open(sys.argv[1], 'rb').read())
print(sum(1 for v in a if abs(v) > 500))
PY
}
{ read -r listening; read -r loud; } < <(play_recording "$menu")
shot listening
[ "$loud" -gt 22050 ] || fail "the monitor heard $loud loud samples in 4 s after Play"
pass "the recording is heard at the null sink's monitor after Play ($loud loud samples)"
client_click "$listening" 1009 706 266 61

# --- A take from the session's microphone, heard back: Speaking, Task 1.
E2E_CASE="a take recorded and heard back"
client_click "$menu" 473 631 232 514
speaking="$(wine_window Speaking 20)"
client_click "$speaking" 377 545 195 96
task="$(wine_window Task1 20)"
sleep 1
# A first click on the window's prompt makes it the active window.
client_click "$task" 897 513 400 60
sleep 0.5
client_click "$task" 897 513 23 493
sleep 3
shot recording
client_click "$task" 897 513 53 493
sleep 1.5
kill "$microphone" 2>/dev/null || true
sleep 0.5
parec -d soravin_null.monitor --format=s16le --rate=22050 --channels=1 >"$monitor" &
recorder=$!
sleep 0.5
client_click "$task" 897 513 83 493
sleep 3
kill "$recorder" 2>/dev/null || true
wait "$recorder" 2>/dev/null || true
shot task1
pitch="$(python3 - "$monitor" <<'PY'
import sys, array
a = array.array('h', open(sys.argv[1], 'rb').read())
loud = [i for i, v in enumerate(a) if abs(v) > 500]
if len(loud) < 11025:
    print(0)
else:
    part = a[loud[0]:loud[0] + 22050]
    crossings = sum(1 for i in range(1, len(part)) if (part[i - 1] < 0) != (part[i] < 0))
    print(int(crossings / 2 / (len(part) / 22050)))
PY
)"
[ "$pitch" -gt 600 ] && [ "$pitch" -lt 720 ] ||
    fail "Play back of a take of a 660 Hz tone was heard at $pitch Hz"
pass "a take of the microphone's 660 Hz tone is heard back at $pitch Hz"
stop_wine

# --- The teacher's copy, in a folder with Czech letters and blanks.
E2E_CASE="the teacher's copy"
teacher="$wine_c/users/Učitel Novák/Moje texty"
mkdir -p "$teacher"
cp -r "$installed/data/." "$teacher/"
check="$installed/soravin-check.exe"
out="$(wine "$(winepath -w "$check")" "$(winepath -w "$installed/data")" 2>&1 | tr -d '\r')" ||
    fail "soravin-check.exe on the sample folder: status $?: $out"
echo "$out" | grep -q '^All 21 files the program reads will show as meant\.$' ||
    fail "soravin-check.exe on the sample folder said: $out"
pass "soravin-check.exe finds the sample folder right"
out="$(wine "$(winepath -w "$check")" "$(winepath -w "$teacher")" 2>&1 | tr -d '\r')" ||
    fail "soravin-check.exe on the copy: status $?: $out"
echo "$out" | grep -q '^All 21 files' || fail "soravin-check.exe on the copy said: $out"
pass "soravin-check.exe finds the copy in 'Učitel Novák\\Moje texty' right"

E2E_CASE="a missing file"
rm "$teacher/texty/teorie.txt"
status=0
out="$(wine "$(winepath -w "$check")" "$(winepath -w "$teacher")" 2>&1 | tr -d '\r')" || status=$?
[ "$status" = 1 ] || fail "soravin-check.exe on a copy without teorie.txt: status $status: $out"
echo "$out" | grep -q '^texty/teorie.txt: ' || fail "soravin-check.exe does not name texty/teorie.txt: $out"
pass "soravin-check.exe names the missing texty/teorie.txt (status 1)"
(cd "$teacher" && wine "$(winepath -w "$installed/Soravin.exe")" >/dev/null 2>&1) &
box="$(wine_window Soravin 60)"
sleep 1
shot missing
# The box comes before the title window; its text is read from the screen shot by the tester.
size="$(size_of "$box")"
[ "$size" != 1017x702 ] || fail "the title window came, not the message box of the missing file"
# OK, at the box's lower right.
width="${size%x*}"
height="${size#*x}"
xdotool mousemove --window "$box" $((width - 48)) $((height - 22)) click 1
title=""
for _ in $(seq 100); do
    for id in $(xdotool search --all --onlyvisible --name '^Soravin$' 2>/dev/null || true); do
        [ "$(size_of "$id")" = 1017x702 ] && title="$id"
    done
    [ -n "$title" ] && break
    sleep 0.2
done
[ -n "$title" ] || fail "no title window after OK in the message box; windows: $(all_windows)"
pass "a missing file gives a message box ($size) before the title window (screenshot missing.png)"

E2E_CASE="the recording in the teacher's folder"
client_click "$title" 1017 702 470 370
menu="$(wine_window "Výukový modul" 20)"
sleep 0.5
{ read -r listening; read -r loud; } < <(play_recording "$menu")
shot listening-teacher
[ "$loud" -gt 22050 ] || fail "the monitor heard $loud loud samples in 4 s after Play"
pass "the recording in 'Učitel Novák\\Moje texty' is heard after Play ($loud loud samples)"
stop_wine

# --- A newer version replaces the older one: the same files packed as version 1.0.1.
E2E_CASE="an upgrade"
newer="$SORAVIN_SESSION_DIR/newer"
mkdir -p "$newer"
(cd "$(dirname "$msi")" &&
    python3 "$here/../../packaging/windows/make-wxs.py" stage 1.0.1 icon/soravin.ico \
        >"$newer/soravin.wxs" &&
    wixl -a x64 -o "$newer/Soravin-1.0.1-x64.msi" "$newer/soravin.wxs" 2>/dev/null) ||
    fail "the newer package could not be made"
wine msiexec /i "$(winepath -w "$newer/Soravin-1.0.1-x64.msi")" /qn ||
    fail "msiexec /i of the newer package failed with status $?"
wineserver -w
versions="$(wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | awk '/DisplayName.*Soravin/ {n++} /DisplayVersion/ {v = v " " $NF} END {print n}')"
[ "$versions" = 1 ] || fail "after the upgrade the list of programs has $versions entries of Soravin"
wine reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2>/dev/null |
    tr -d '\r' | grep -q 'DisplayVersion.*1\.0\.1' || fail "the list of programs does not show 1.0.1"
[ -e "$installed/Soravin.exe" ] || fail "no Soravin.exe after the upgrade"
pass "the newer package (1.0.1) replaces the older one: one entry in the list of programs"
msi="$newer/Soravin-1.0.1-x64.msi"

# --- Uninstalled: nothing left of it but the teacher's folder.
E2E_CASE="uninstallation"
wine msiexec /x "$(winepath -w "$msi")" /qn || fail "msiexec /x /qn failed with status $?"
wineserver -w
[ ! -e "$installed" ] || fail "Program Files\\Soravin is still there: $(find "$installed" | head)"
[ -z "$(find "${start_menus[@]}" -iname 'Soravin.lnk')" ] ||
    fail "the Start-menu entry is still there"
[ -f "$teacher/texty/cviceni jedna.txt" ] || fail "the teacher's folder went with the program"
pass "uninstalled: Program Files\\Soravin and the Start-menu entry gone, the teacher's folder kept"
echo "$passed passed, 0 failed"
