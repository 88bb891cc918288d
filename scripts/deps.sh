#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing. Safe to run
# again and again. Uses sudo when not root.
set -euo pipefail

PACKAGES=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev libsqlite3-dev libzip-dev libboost-dev
  fonts-noto-cjk fonts-dejavu-core fonts-dejavu-extra
  libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev libvorbis-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  desktop-file-utils appstream
  # Desktop notifications (the local quest notification): libnotify over the session bus.
  libnotify-dev
  # Reading aloud (self-voicing): the desktop's speech service.
  libspeechd-dev
  # Line breaking by the Unicode rules (the toolkit's label layout).
  libunibreak-dev
  # The backend's shared store for several backend processes (and the tests' throw-away cluster).
  libpq-dev postgresql
  # The fuzz harnesses (scripts/fuzz): clang 16 with its libFuzzer and sanitizer runtimes.
  clang-16 libclang-rt-16-dev
  # CRC-32 of bundle entries.
  zlib1g-dev
  # The linker the build prefers (cmake/BuildSpeed.cmake): sanitized programs link in seconds.
  mold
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

SUDO=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null; then SUDO=(sudo); else
    echo "deps: missing packages (${missing[*]}) and neither root nor sudo" >&2
    exit 1
  fi
fi
echo "deps: installing ${missing[*]}"
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
