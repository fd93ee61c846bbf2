#!/bin/sh
# The package in build/dist/: its files are there and are the build's own
# programs; its texts are DOS text (printable ASCII, CR LF line ends, at
# most 79 columns); the manual names every installation option of the
# driver and every option of the predictor; the zip archive and the floppy image hold exactly the same files,
# byte for byte.
#   check_package.sh DIST DOSBIN SOURCE
set -u
dist=$1 dosbin=$2 src=$3
files="PELLUMAR.COM SINTROVA.COM SEREXT.COM SINCMD.COM AMATEUR.TLE SINTROVA.TXT STATION.BAT"
fail=0
bad() { echo "FAIL: $*"; fail=1; }
tmp=$(mktemp -d) || exit 1
trap 'rm -rf "$tmp"' EXIT

for f in $files sintrova-dos.zip sintrova-dos.img; do
    [ -f "$dist/$f" ] || bad "$f missing"
done
[ "$fail" = 0 ] || exit 1
cmp -s "$dist/SINTROVA.COM" "$dosbin/SINTROVA.COM" || bad "SINTROVA.COM is not the build's"
cmp -s "$dist/SEREXT.COM" "$dosbin/SEREXT.COM" || bad "SEREXT.COM is not the build's"
cmp -s "$dist/PELLUMAR.COM" "$dosbin/PELLUMAR.COM" || bad "PELLUMAR.COM is not the build's"
cmp -s "$dist/SINCMD.COM" "$dosbin/SINCMD.COM" || bad "SINCMD.COM is not the build's"
cmp -s "$dist/SEREXT.COM" "$dosbin/SXLOG.COM" && bad "SEREXT.COM is the bench's build with the call log"

for t in SINTROVA.TXT STATION.BAT AMATEUR.TLE; do
    p="$dist/$t"
    n=$(LC_ALL=C tr -d '\040-\176\r\n' < "$p" | wc -c)
    [ "$n" = 0 ] || bad "$t: $n bytes that are not printable ASCII, CR or LF"
    cr=$(LC_ALL=C tr -cd '\r' < "$p" | wc -c)
    lf=$(LC_ALL=C tr -cd '\n' < "$p" | wc -c)
    crlf=$(LC_ALL=C grep -c "$(printf '\r')\$" "$p")
    [ "$cr" = "$lf" ] && [ "$crlf" = "$lf" ] || bad "$t: $lf LF, $cr CR, $crlf lines ending in CR LF"
    [ "$(tail -c 2 "$p" | od -An -tx1 | tr -d ' \n')" = "0d0a" ] || bad "$t: the last line has no CR LF"
    LC_ALL=C awk -v t="$t" '{ sub(/\r$/, ""); if (length($0) > 79) { printf "FAIL: %s line %d: %d columns\n", t, NR, length($0); e = 1 } }
        END { exit e }' "$p" || fail=1
done

# Every key the installer takes, as /xy, in the manual.
for k in $(grep -o "keycode('.', '.')" "$src/cli/options1.cpp" | sed "s/keycode('\(.\)', '\(.\)')/\1\2/" | sort -u); do
    LC_ALL=C grep -qiF "/$k" "$dist/SINTROVA.TXT" || bad "SINTROVA.TXT does not describe /$k"
done

# Every key of the predictor, as /key=, in the manual.
for k in $(grep -o 'key_is(k, "[a-z]*")' "$src/predictor/options.cpp" | sed 's/.*"\(.*\)")/\1/' | sort -u); do
    LC_ALL=C grep -qiF "/$k=" "$dist/SINTROVA.TXT" || bad "SINTROVA.TXT does not describe /$k="
done

mkdir "$tmp/zip"
(cd "$tmp/zip" && unzip -q "$dist/sintrova-dos.zip") || bad "the zip archive does not unpack"
[ "$(ls "$tmp/zip" | sort)" = "$(printf '%s\n' $files | sort)" ] || bad "the zip archive holds: $(ls "$tmp/zip")"

[ "$(wc -c < "$dist/sintrova-dos.img")" = 1474560 ] || bad "the floppy image is not 1.44 MB"
listed=$(mdir -i "$dist/sintrova-dos.img" -b :: | sed 's|^::/||' | sort)
[ "$listed" = "$(printf '%s\n' $files | sort)" ] || bad "the floppy image holds: $listed"
for f in $files; do
    cmp -s "$tmp/zip/$f" "$dist/$f" || bad "$f in the zip archive differs"
    mcopy -n -i "$dist/sintrova-dos.img" "::$f" "$tmp/$f" && cmp -s "$tmp/$f" "$dist/$f" || bad "$f on the floppy image differs"
done

[ "$fail" = 0 ] && echo "package: $files, zip and floppy image agree"
exit $fail
