#!/usr/bin/env bash
# Installs the Debian packages the build, the tools and the tests need, when
# any is missing. Every entry point (start.sh, test.sh, .ci/run) calls this.
set -euo pipefail

packages=(build-essential cmake ninja-build pkg-config
          libgtest-dev libgmock-dev libbenchmark-dev
          libwxgtk3.2-dev libgtk-3-dev libsdl2-dev libx11-dev libfreetype-dev
          libpango1.0-dev zlib1g-dev libfluidsynth-dev timgm6mb-soundfont
          fonts-dejavu-core fonts-dejavu-extra
          xvfb xauth xdotool openbox sox
          gnugo socat clang libclang-rt-dev nodejs python3 ghostscript)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# Some builds of nodejs bring npm along; Debian's needs its own package.
if ! command -v npm >/dev/null; then
  missing+=(npm)
fi
# Real game records for the SGF corpus test and tools/shapes/makeshapes,
# installed on their own without the recommended packages (a screensaver
# and its desktop).
bare=(goban-original-games)
missing_bare=()
for p in "${bare[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing_bare+=("$p")
done
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_bare[@]} -eq 0 ]; then
  exit 0
fi
sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then
  sudo_cmd=(sudo)
fi
echo "Installing: ${missing[*]} ${missing_bare[*]}"
"${sudo_cmd[@]}" apt-get update -qq
if [ ${#missing[@]} -ne 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi
if [ ${#missing_bare[@]} -ne 0 ]; then
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing_bare[@]}"
fi
