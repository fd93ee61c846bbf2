#!/bin/sh
# Fails when a DOS build has x87 instructions outside the coprocessor
# routines. Compiled C++ runs with -msoft-float; only the state save and
# restore and the one coprocessor multiply may use the x87, inside the
# bracket that preserves the interrupted program's coprocessor state.
#
# usage: check_x87.sh <dos-bin-dir> | <file.elf>  [more allowed functions]
# (the self-check's own coprocessor probes are allowed that way).
set -eu

allowed='fpu_save fpu_restore fpu_mask_all fpu_shift'

if [ -f "$1" ]; then
    elf=$1
elif [ -f "$1/SINTROVA.elf" ]; then
    elf=$1/SINTROVA.elf
elif [ -f "$1/SELFCHK.elf" ]; then
    elf=$1/SELFCHK.elf
else
    echo "check_x87: no SINTROVA.elf or SELFCHK.elf in $1" >&2
    exit 1
fi
shift
allowed="$allowed $*"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Function ranges (FUNC symbols only: the data in the same sections is not
# code): start, size, demangled name without the argument list.
readelf -sW "$elf" | awk '$4 == "FUNC" && $7 != "UND" { print $2, $3, $8 }' \
    | while read -r start size name; do
        printf '%s %x %s\n' "$start" "$size" "$(echo "$name" | c++filt | sed 's/(.*//')"
    done >"$tmp/funcs"

# The code is 16-bit (g++ -m16): disassemble it as such.
objdump -d -m i8086 --no-show-raw-insn "$elf" >"$tmp/dis"

awk -v allowed="$allowed" -v elf="$elf" '
    function hex(s,   i, c, v) {
        v = 0; s = tolower(s)
        for (i = 1; i <= length(s); i++) {
            c = index("0123456789abcdef", substr(s, i, 1)) - 1
            v = v * 16 + c
        }
        return v
    }
    FNR == NR { n++; fs[n] = hex($1); fe[n] = hex($1) + hex($2); fn[n] = $3; next }
    /^ *[0-9a-f]+:\t/ {
        split($0, part, "\t")
        a0 = part[1]; gsub(/[ :]/, "", a0); addr = hex(a0)
        k = split(part[2], w, " ")
        m = 1
        while (m < k && w[m] ~ /^(addr32|data32|addr16|data16|cs|ds|es|fs|gs|ss|lock|rep|repz|repnz|repe|repne)$/) m++
        op = w[m]
        if (op !~ /^(f[a-z0-9]*|wait)$/ || op ~ /^fs$/) next
        for (i = 1; i <= n; i++) {
            if (addr >= fs[i] && addr < fe[i]) {
                ok = 0
                split(allowed, a, " ")
                for (j in a) if (fn[i] == a[j]) ok = 1
                if (!ok) { printf "x87 %s in %s at %x\n", op, fn[i], addr; bad++ }
                else seen++
                break
            }
        }
    }
    END {
        if (bad) { printf "check_x87: %d x87 instructions outside %s (%s)\n", bad, allowed, elf; exit 1 }
        printf "check_x87: %d x87 instructions, all in %s (%s)\n", seen, allowed, elf
    }
' "$tmp/funcs" "$tmp/dis"
