#!/bin/sh
# Installs what the build, the tests and the demo need, when it is missing.
# As root it uses apt-get; otherwise it names the packages to install.
# python3-sgp4 is for the system's /usr/bin/python3, which the build uses
# whatever python3 comes first on PATH (tools/CMakeLists.txt).
set -e
need=""
have_pkg() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
for p in g++ cmake make binutils libgtest-dev libgmock-dev libbenchmark-dev dosbox gnuplot-nox socat libhamlib-utils \
         xvfb xdotool \
         python3-sgp4 zip unzip mtools; do
    have_pkg "$p" || need="$need $p"
done
[ -z "$need" ] && exit 0
if [ "$(id -u)" -ne 0 ]; then
    echo "Missing Debian packages:$need" >&2
    echo "Install them with: sudo apt-get install$need" >&2
    exit 1
fi
echo "Installing:$need"
export DEBIAN_FRONTEND=noninteractive
apt-get install -y --no-install-recommends $need || { apt-get update && apt-get install -y --no-install-recommends $need; }
