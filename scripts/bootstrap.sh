#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, only those that are missing, with a
# single 'apt-get update' before the first install. Safe to run again: it does nothing when all
# are present.
set -euo pipefail

packages=(
  build-essential cmake ninja-build python3 python3-jsonschema
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev libstb-dev
  libglfw3-dev libgles-dev libegl-dev libgl1-mesa-dri libopenal-dev mesa-utils
  xvfb xauth fonts-quicksand librsvg2-bin pngquant zopfli webp
  emscripten nodejs chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Some images ship a node that bundles npm and conflicts with Debian's npm package: ask for that
# package only when no npm is on the PATH.
if ! command -v npm >/dev/null 2>&1; then
  missing+=(npm)
fi

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
