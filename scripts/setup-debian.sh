#!/usr/bin/env bash
# Installs every Debian (bookworm) package the project needs to build, run and test.
set -euo pipefail
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-base-dev-tools qt6-tools-dev qt6-tools-dev-tools qt6-l10n-tools qt6-translations-l10n
  libqt6printsupport6 libgl-dev libglx-dev libopengl-dev libvulkan-dev libxkbcommon-dev
  libsqlite3-dev sqlite3 zlib1g-dev liblz4-dev libxlsxwriter-dev libcurl4-openssl-dev libssl-dev openssl
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  poppler-utils libpoppler-qt6-dev
  # Arial is set in Liberation Sans; names in scripts it lacks fall back to Droid Sans Fallback (CJK),
  # DejaVu (Arabic) and Symbola (emoji and symbols).
  fonts-liberation fonts-dejavu-core fonts-droid-fallback fonts-symbola fontconfig xvfb xauth
  cups cups-client cups-bsd printer-driver-cups-pdf
  python3 python3-openpyxl
  libreoffice-calc-nogui
  clang-format
)
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${PACKAGES[@]}"
