#!/usr/bin/env bash
# Installs the Debian packages the build, the program and the tests need.
# As root it uses apt-get; otherwise it prints the exact command and stops.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libglx-mesa0 libgl1-mesa-dri libxcb1-dev
  libglm-dev
  libavformat-dev libavcodec-dev libavutil-dev libswscale-dev ffmpeg
  libgtest-dev libgmock-dev libbenchmark-dev libassimp-dev
  xvfb xauth xcompmgr x11-utils imagemagick fonts-liberation
  gstreamer1.0-tools gstreamer1.0-plugins-good gstreamer1.0-libav
  clang libclang-rt-14-dev clang-format git
  desktop-file-utils appstream man-db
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
  echo "Missing packages. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
apt-get update -qq || apt-get update
apt-get install -y -qq --no-install-recommends "${missing[@]}"
