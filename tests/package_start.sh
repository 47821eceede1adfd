#!/usr/bin/env bash
# Makes the Debian package from the build folder with cpack and unpacks it into a temporary
# folder (it is never installed on the machine). Checks its fields and files, validates its
# menu entry and AppStream file, runs lintian on it, runs the unpacked soravin-check on the
# unpacked sample folder, then starts the unpacked program as its menu entry does, in the
# entry's working folder, in a desktop session of its own: the title window comes up and no
# error box.
#   tests/package_start.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
source "$(dirname "$0")/e2e_lib.sh"
in_session "$0" "$@"
E2E_CASE=package
build="$(cd "$1" && pwd)"
root="$(cd "$2" && pwd)"

work="$(mktemp -d)"
pid=
cleanup() {
    [ -z "$pid" ] || stop_program "$pid"
    rm -rf "$work"
}
trap cleanup EXIT

# The package.
(cd "$build" && cpack -G DEB -B "$work/out") >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; fail "cpack could not make the package"; }
version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
deb="$work/out/soravin_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no package $(basename "$deb"): $(ls "$work/out")"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = soravin ] || fail "package name '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "version '$(field Version)', not $version"
[ "$(field Section)" = education ] || fail "section '$(field Section)'"
[[ "$(field Maintainer)" =~ ^[^\<]+\ \<[^@\ ]+@[^@\ ]+\>$ ]] ||
    fail "maintainer '$(field Maintainer)'"
[ "$(field Description | wc -l)" -ge 3 ] || fail "no long description"
depends="$(field Depends)"
# By hand: what Qt loads at run time. From dpkg-shlibdeps: the linked libraries, with SDL,
# libmpg123 and Sonic (the slower speed) for the sound; no multimedia framework any more.
for package in qt6-qpa-plugins fonts-liberation2 libsdl2-2.0-0 libmpg123-0 libsonic0 libqt6widgets6 \
    libqt6core6 libc6; do
    [[ ", $depends," == *", $package"[\ ,]* ]] || fail "$package missing from Depends: $depends"
done
for package in libqt6multimedia6 gstreamer1.0-plugins-base gstreamer1.0-plugins-good libpulse0; do
    [[ ", $depends," != *", $package"[\ ,]* ]] || fail "$package still in Depends: $depends"
done
echo "fields: $(field Package) $(field Version), section $(field Section), depends on $depends"

# Its files, all under /usr.
x="$work/root"
dpkg-deb -x "$deb" "$x"
[ "$(ls -A "$x")" = usr ] || fail "files outside /usr: $(ls -A "$x")"
[ ! -e "$x/usr/local" ] || fail "files in /usr/local"
[ -x "$x/usr/bin/Soravin" ] || fail "no program usr/bin/Soravin"
[ -x "$x/usr/bin/soravin-check" ] || fail "no program usr/bin/soravin-check"
[ -f "$x/usr/share/doc/soravin/copyright" ] || fail "no copyright file"
[ -f "$x/usr/share/doc/soravin/changelog.gz" ] || fail "no changelog"
[ -f "$x/usr/share/man/man1/Soravin.1.gz" ] || fail "no manual page"
[ -f "$x/usr/share/man/man1/soravin-check.1.gz" ] || fail "no manual page of soravin-check"
diff -r "$root/data" "$x/usr/share/soravin/data" ||
    fail "the installed data folder differs from data/"
desktops=("$x"/usr/share/applications/*.desktop)
[ ${#desktops[@]} -eq 1 ] && [ -f "${desktops[0]}" ] ||
    fail "not one menu entry: ${desktops[*]}"
desktop="${desktops[0]}"
id="$(basename "$desktop" .desktop)"
metainfo="$x/usr/share/metainfo/$id.metainfo.xml"
[ -f "$metainfo" ] || fail "no AppStream file for $id"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "the AppStream file does not launch $id.desktop"
key() { sed -n "s/^$1=//p" "$desktop"; }
icon="$(key Icon)"
[ -f "$x/usr/share/icons/hicolor/scalable/apps/$icon.svg" ] || fail "no scalable icon '$icon'"
echo "files: program, check, data folder as data/, menu entry $id, icon, AppStream file, docs"

desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
lintian --fail-on error "$deb" || fail "lintian reports errors"

# The menu entry, re-rooted into the unpacked tree.
path="$(key Path)"
exec_line="$(key Exec)"
program="${exec_line%% *}"
program="${program//\"/}"
[[ "$path" == /* && "$program" == /* ]] || fail "Path '$path' or Exec '$exec_line' not absolute"
[ "$program" = /usr/bin/Soravin ] || fail "Exec starts '$program'"
[ -d "$x$path" ] || fail "the working folder $path is not in the package"
echo "menu entry: Exec=$exec_line Path=$path"

# The unpacked check passes the unpacked sample folder, and names it as the place to copy a
# missing file from.
check="$("$x/usr/bin/soravin-check" "$x$path")" || fail "soravin-check in $path: $check"
[ "$(tail -n 1 <<<"$check")" = "All 21 files the program reads will show as meant." ] ||
    fail "soravin-check in $path: $check"
mkdir -p "$work/empty/texty"
missing="$("$x/usr/bin/soravin-check" "$work/empty" | head -n 1)" || true
[[ "$missing" == *"; copy it from $x$path/texty/teorie.txt." ]] ||
    fail "soravin-check does not name the sample folder: $missing"
echo "soravin-check: the sample folder passes"

cd "$x$path"
"$x$program" &
pid=$!

# An error box is captioned "Soravin" too: the title window is the one of 1017 × 702, and
# after a moment it is still the only one.
title="$(wait_for_window "$pid" Soravin)"
[ "$(size_of "$title")" = 1017x702 ] || fail "the window 'Soravin' is $(size_of "$title"): an error box"
sleep 1
windows="$(windows_of "$pid" Soravin)"
[ "$windows" = "$title" ] || fail "more windows than the title window: $(describe_windows "$pid")"
kill -0 "$pid" 2>/dev/null || fail "the program ended"
echo "title window is up, no error box"
echo "1 passed, 0 failed"
