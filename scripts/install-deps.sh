#!/usr/bin/env bash
# Installs the Debian packages Gapshot builds and runs on. Idempotent: when every package is
# already present it only checks and returns.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config clang-format ccache
  libfmt-dev nlohmann-json3-dev libstb-dev fonts-dejavu-core fonts-wqy-microhei
  libsqlite3-dev sqlite3 libsqlitecpp-dev nettle-dev
  libcurl4-openssl-dev libcpp-httplib-dev libglm-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsdl2-dev libepoxy-dev libgl1-mesa-dri libegl-mesa0 libegl-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
  xvfb xauth xdotool openssl
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
