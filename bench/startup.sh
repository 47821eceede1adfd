#!/usr/bin/env bash
# Start-up of the program up to its title window against a bare Qt window of the same size,
# as whole processes in a desktop session of their own (tests/session.sh) with a window
# manager (openbox), taken in turn RUNS times; prints the median wall time and peak memory of
# each and their ratio, then the program's start-up phase by phase (bench_startup_trace): the
# median over RUNS runs of the time since launch, resident and peak memory and page faults
# after each phase, with the time the phase itself took.
#   bench/startup.sh BUILD_DIR [RUNS]
set -euo pipefail
build="$(cd "$1" && pwd)"
runs="${2:-15}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ -z "${SORAVIN_SESSION:-}" ]; then
    # shellcheck source=../scripts/lib/common.sh
    source "$root/scripts/lib/common.sh"
    ensure_packages "${SESSION_PACKAGES[@]}" time openbox
    exec "$root/tests/session.sh" "$0" "$@"
fi
cd "$root/data"

openbox --sm-disable </dev/null >"$SORAVIN_SESSION_DIR/openbox.log" 2>&1 &
wm=$!
trap 'kill $wm 2>/dev/null || true; wait $wm 2>/dev/null || true' EXIT
for _ in $(seq 200); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.05
done

out="$SORAVIN_SESSION_DIR/startup-time"
measure() { # program -> "seconds kilobytes"
    local start end
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$out" "$1" >/dev/null 2>&1
    end=$EPOCHREALTIME
    echo "$(awk -v s="$start" -v e="$end" 'BEGIN {printf "%.4f", e - s}') $(cat "$out")"
}
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }

"$build/bench/bench_startup_app" >/dev/null 2>&1 # warm-up
"$build/bench/bench_bare_window" >/dev/null 2>&1
app_t=(); app_m=(); bare_t=(); bare_m=()
for _ in $(seq "$runs"); do
    read -r t m < <(measure "$build/bench/bench_startup_app"); app_t+=("$t"); app_m+=("$m")
    read -r t m < <(measure "$build/bench/bench_bare_window"); bare_t+=("$t"); bare_m+=("$m")
done
at=$(printf '%s\n' "${app_t[@]}" | median); am=$(printf '%s\n' "${app_m[@]}" | median)
bt=$(printf '%s\n' "${bare_t[@]}" | median); bm=$(printf '%s\n' "${bare_m[@]}" | median)
echo "program to title window: ${at} s, peak ${am} kB"
echo "bare Qt window:          ${bt} s, peak ${bm} kB"
awk -v a="$at" -v b="$bt" -v am="$am" -v bm="$bm" \
    'BEGIN {printf "time ratio %.2f, memory above the bare window %.1f MB\n", a / b, (am - bm) / 1024}'

trace() { # PROGRAM [ARGS]: the phases of RUNS start-ups, with their medians
    for _ in $(seq "$runs"); do
        SORAVIN_LAUNCH=$EPOCHREALTIME "$build/bench/$1" "${@:2}" 2>/dev/null
    done | awk -F '\t' '
    !($1 in seen) { seen[$1] = 1; order[++n] = $1 }
    { k = ++count[$1]; ms[$1, k] = $2; rss[$1, k] = $3; hwm[$1, k] = $4; flt[$1, k] = $5 }
    function median(a, name,    c, i, j, t, v) {
        c = count[name]
        for (i = 1; i <= c; i++) v[i] = a[name, i]
        for (i = 2; i <= c; i++) for (j = i; j > 1 && v[j - 1] > v[j]; j--) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
        return v[int((c + 1) / 2)]
    }
    END {
        printf "%-44s %9s %8s %9s %9s %7s\n", "phase", "ms", "+ms", "rss kB", "peak kB", "faults"
        last = 0
        for (i = 1; i <= n; i++) {
            p = order[i]; m = median(ms, p)
            printf "%-44s %9.1f %8.1f %9d %9d %7d\n", p, m, m - last, median(rss, p), median(hwm, p), median(flt, p)
            last = m
        }
    }'
}
echo
echo "the program phase by phase, medians of $runs runs:"
trace bench_startup_trace
echo
echo "a bare window phase by phase, medians of $runs runs, linked to Qt's widgets alone:"
trace bench_startup_trace_bare
echo
echo "the same in the program's binary, with all its libraries:"
trace bench_startup_trace --bare
