#!/usr/bin/env bash
# Start-up of the Windows program under Wine up to its title window, against a bare Qt window
# of the same size built the same way (MinGW-w64 over the same Qt), as whole processes in a
# desktop session of their own, taken in turn RUNS times; prints the median wall time of each
# and their ratio. Both run through the same wine loader in the same prefix, so what Wine
# itself takes to start a process is in both.
#   bench/startup_windows.sh [RUNS]     (after scripts/package-windows with benchmarks built:
#                                        SORAVIN_WINDOWS_BENCHMARKS=ON)
set -euo pipefail
runs="${1:-15}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
if [ -z "${SORAVIN_SESSION:-}" ]; then
    export ROOT="$root"
    source "$root/scripts/lib/common.sh"
    source "$root/scripts/lib/windows.sh"
    source "$root/scripts/lib/windows-program.sh"
    ensure_windows_libraries >/dev/null
    SORAVIN_WINDOWS_DLL_PATH="$(windows_dll_folders | tr '\n' ';')"
    export SORAVIN_WINDOWS_DLL_PATH SORAVIN_WINDOWS_PREFIXES
    exec "$root/tests/session.sh" "$0" "$@"
fi
build="$root/build-windows/program"
[ -f "$build/bench_startup_app.exe" ] ||
    { echo "no $build/bench_startup_app.exe: run SORAVIN_WINDOWS_BENCHMARKS=ON scripts/package-windows" >&2; exit 2; }
export WINEPREFIX="$SORAVIN_SESSION_DIR/wine" WINEDEBUG=-all
wine wineboot -i >/dev/null 2>&1
qt="$(echo "$SORAVIN_WINDOWS_PREFIXES" | tr ';' '\n' | grep '/qt6-base_' | head -n1)"
paths=""
IFS=';' read -r -a folders <<<"$SORAVIN_WINDOWS_DLL_PATH"
for folder in "${folders[@]}" "$build"; do
    [ -n "$folder" ] && paths="$paths;$(winepath -w "$folder")"
done
export WINEPATH="${paths#;}"
export QT_PLUGIN_PATH="$(winepath -w "$qt/plugins")"
cd "$root/data"

measure() { # program -> seconds
    local start end
    start=$EPOCHREALTIME
    wine "$1" >/dev/null 2>&1
    end=$EPOCHREALTIME
    awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f", e - s}'
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
app="$build/bench_startup_app.exe"
bare="$build/bench_bare_window.exe"
measure "$app" >/dev/null # warm-up
measure "$bare" >/dev/null
app_t=(); bare_t=()
for _ in $(seq "$runs"); do
    app_t+=("$(measure "$app")")
    bare_t+=("$(measure "$bare")")
done
at=$(printf '%s\n' "${app_t[@]}" | median)
bt=$(printf '%s\n' "${bare_t[@]}" | median)
echo "under Wine, medians of $runs runs:"
echo "program to title window: ${at} s"
echo "bare Qt window:          ${bt} s"
awk -v a="$at" -v b="$bt" 'BEGIN {printf "time ratio %.2f\n", a / b}'
