#!/bin/bash
# What --excecoes adds to an --xlsx run of expedicao-report: one month of movement of company 1 on
# the demo database at scale 100,000 (built into build/bench/shipping-demo-100000.db when missing),
# the run without and with --excecoes alternated ROUNDS times (default 5), CPU time (user + system)
# and wall time of each process by /usr/bin/time; prints every round, the medians and their ratio.
# With --callgrind the two runs are counted once each under valgrind's callgrind instead (the
# instructions of the whole process, independent of the machine's load).
#
#   bash bench/shipping/exceptions-overhead.sh [ROUNDS] [--callgrind]
#
# The password of the demo login comes from ZARNO_PASSWORD (default: the demo's "zarno").
set -euo pipefail

here=$(cd "$(dirname "$0")/../.." && pwd)
build=${ZARNO_BUILD_DIR:-$here/build}
rounds=5
callgrind=0
for argument in "$@"; do
    case $argument in
        --callgrind) callgrind=1 ;;
        *) rounds=$argument ;;
    esac
done

database=$build/bench/shipping-demo-100000.db
mkdir -p "$build/bench"
[ -f "$database" ] || "$build/bin/zarno-demo-db" --out "$database" --scale 100000 --seed 1 >/dev/null
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%s' "${ZARNO_PASSWORD:-zarno}" >"$work/password"
chmod 600 "$work/password"

month="16/11/2026 00:00:00,15/12/2026 23:59:59"
run() { # $1: name, then the tool and its options before the command
    local name=$1
    shift
    "$@" "$build/bin/expedicao-report" --db "$database" --user ZARNO --password-file "$work/password" \
        --empresa 1 --movimento "$month" --xlsx "$work/$name.xlsx" $([ "$name" = excecoes ] && echo --excecoes) \
        >/dev/null
}

if [ $callgrind = 1 ]; then
    for name in plain excecoes; do
        run $name valgrind --tool=callgrind --callgrind-out-file="$work/$name.cg" 2>"$work/$name.err"
        echo "$name $(grep -o 'Collected : [0-9]*' "$work/$name.err" | grep -o '[0-9]*$') instructions"
    done
    exit 0
fi

echo "load before: $(cut -d' ' -f1-3 /proc/loadavg)"
for round in $(seq 1 "$rounds"); do
    for name in plain excecoes; do
        run $name /usr/bin/time -f "$name %U %S %e" -a -o "$work/times"
    done
done
echo "load after: $(cut -d' ' -f1-3 /proc/loadavg)"
awk '{ printf "%s cpu %.2f s wall %.2f s\n", $1, $2 + $3, $4 }' "$work/times"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
for what in cpu wall; do
    column=$([ $what = cpu ] && echo '$2 + $3' || echo '$4')
    plain=$(awk "\$1 == \"plain\" { print $column }" "$work/times" | median)
    excecoes=$(awk "\$1 == \"excecoes\" { print $column }" "$work/times" | median)
    awk -v w=$what -v p="$plain" -v e="$excecoes" 'BEGIN { printf "median %s: %.2f / %.2f s = %.3f\n", w, e, p, e / p }'
done
