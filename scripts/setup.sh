#!/usr/bin/env bash
# Installs the Debian packages padshelf needs to build, run and test; safe to run again.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config git clang clang-format ccache
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libpng-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev libicu-dev libfontconfig-dev
  libexpected-dev libcpp-httplib-dev libgtest-dev libgmock-dev libbenchmark-dev
  fonts-noto-core fonts-noto-cjk fonts-thai-tlwg
  xvfb
  file dpkg-dev desktop-file-utils appstream lintian
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -q
$sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
