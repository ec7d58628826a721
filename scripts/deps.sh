#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need, when
# any is missing. Every entry point (start.sh, test.sh, .ci/run) calls this.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libwxgtk3.2-dev libgtk-3-dev libsdl2-dev libx11-dev libfreetype-dev
          fonts-dejavu-core fonts-dejavu-extra
          xvfb xauth xdotool sox
          gnugo clang libclang-rt-dev nodejs python3)
# Professional game records that tools/shapes/makeshapes reads; their
# Recommends would pull in a screensaver and its libraries.
records_package=goban-original-games
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
missing=()
for p in "${packages[@]}"; do
  installed "$p" || missing+=("$p")
done
missing_records=()
installed "$records_package" || missing_records=("$records_package")
# Some builds of nodejs bring npm along; Debian's needs its own package.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_records[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]} ${missing_records[*]}"
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_records[@]} -gt 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends \
    "${missing_records[@]}"
fi
