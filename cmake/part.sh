#!/bin/sh
# Compiles a source of a library's TRANSIENT or OPTIONAL part, then gives
# every section of the object the part's prefix (.transient, .optional):
# the section names are what the linker script and the resident report
# place by (platform/part.h).
#   part.sh <prefix> <compiler> <arguments...>
prefix=$1
shift
"$@" || exit
out=
prev=
for a in "$@"; do
    [ "$prev" = "-o" ] && out=$a
    prev=$a
done
[ -n "$out" ] || { echo "part.sh: no -o in the command" >&2; exit 1; }
exec objcopy --prefix-alloc-sections="$prefix" "$out"
