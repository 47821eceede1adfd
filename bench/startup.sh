#!/usr/bin/env bash
# Start-up of the program up to its title window against a bare Qt window of the same size,
# as whole processes in a desktop session of their own (tests/session.sh), each run RUNS times in turn; prints the median wall time and
# peak memory of each and their ratio.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-15}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${SORAVIN_SESSION:-}" ]; then
    exec "$root/tests/session.sh" "$0" "$@"
fi
cd "$root/data"

measure() { # program -> "seconds kilobytes"
    /usr/bin/time -f "%e %M" -o /tmp/startup-time.$$ "$1" >/dev/null 2>&1
    cat /tmp/startup-time.$$
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

"$build/bench/bench_startup_app" >/dev/null 2>&1 # warm-up
"$build/bench/bench_bare_window" >/dev/null 2>&1
app_t=(); app_m=(); bare_t=(); bare_m=()
for _ in $(seq "$runs"); do
    read -r t m < <(measure "$build/bench/bench_startup_app"); app_t+=("$t"); app_m+=("$m")
    read -r t m < <(measure "$build/bench/bench_bare_window"); bare_t+=("$t"); bare_m+=("$m")
done
rm -f /tmp/startup-time.$$
at=$(printf '%s\n' "${app_t[@]}" | median); am=$(printf '%s\n' "${app_m[@]}" | median)
bt=$(printf '%s\n' "${bare_t[@]}" | median); bm=$(printf '%s\n' "${bare_m[@]}" | median)
echo "program to title window: ${at} s, peak ${am} kB"
echo "bare Qt window:          ${bt} s, peak ${bm} kB"
awk -v a="$at" -v b="$bt" -v am="$am" -v bm="$bm" \
    'BEGIN {printf "time ratio %.2f, memory above the bare window %.1f MB\n", a / b, (am - bm) / 1024}'
