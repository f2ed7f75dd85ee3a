#!/usr/bin/env bash
# Installs the Debian packages Horn Rush needs to build, test and run.
# Does nothing when everything is present; prints the command when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  clang libclang-rt-14-dev
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libpng-dev  # screenshots: written with libpng's fast settings
  fonts-dejavu-core libfontconfig-dev
  fonts-noto-core fonts-wqy-microhei fonts-noto-color-emoji  # names in other scripts, colour emoji
  libbox2d-dev
  nlohmann-json3-dev
  libssl-dev
  libcurl4-openssl-dev
  libspdlog-dev libfmt-dev
  libcli11-dev
  libpugixml-dev
  nats-server libnats-dev
  libgtest-dev libgmock-dev libcpp-httplib-dev
  libbenchmark-dev
  libbackward-cpp-dev libdw-dev
  desktop-file-utils appstream
  dpkg-dev
  emscripten chromium
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -ne 0 ]; then
  echo "Missing packages. Run as root:"
  echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}"
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
