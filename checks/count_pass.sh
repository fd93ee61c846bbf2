#!/bin/sh
# Host instructions of one work pass, counted by callgrind: a pass between
# cycles and a pass in phases 1 to 19, each with and without the two DOS
# extended-error calls (whose host stand-ins are the simulated PC's fakes).
#   checks/count_pass.sh [build-dir]      (default: build)
set -e
build=${1:-build}
bin=$build/checks/bench_pass
[ -x "$bin" ] || { echo "no $bin: build the bench_pass target first" >&2; exit 1; }
command -v valgrind >/dev/null || { echo "valgrind is not installed" >&2; exit 1; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
n=10000

# Inclusive instructions of the functions matching $2 (file:function) in
# callgrind output $1.
inclusive() {
    callgrind_annotate --inclusive=yes --threshold=100 --auto=no "$1" 2>/dev/null |
        grep -v "=>" | grep -E "$2" | awk '{ gsub(",", "", $1); s += $1 } END { print s + 0 }'
}

printf '%-10s %12s %22s\n' "pass" "instructions" "without the DOS calls"
for kind in between phases; do
    out=$tmp/cg.$kind
    valgrind --tool=callgrind --callgrind-out-file="$out" --toggle-collect='sintrova_work*' \
        "$bin" --count "$kind" "$n" >/dev/null 2>&1
    all=$(inclusive "$out" 'work\.cpp:sintrova_work(\(\))? \[')
    dos=$(inclusive "$out" 'context\.cpp:xerror_(save|restore)\(\) \[')
    printf '%-10s %12s %22s\n' "$kind" $((all / n)) $(((all - dos) / n))
done
