#!/usr/bin/env bash
# Installs what building and testing Kurvenblick needs on Debian 12 (run as root).
# Skips apt when everything is already there, so repeated runs are quick.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev libgl-dev
  libgtest-dev libbenchmark-dev libfast-float-dev
  clang libclang-rt-14-dev
  fonts-liberation2 locales
  xvfb xauth xdotool x11-utils
  dpkg-dev fakeroot file lintian desktop-file-utils appstream
  libxcb1-dev
  librsvg2-bin
  libreoffice-calc-nogui qt6-translations-l10n
)
if [[ "${KB_WITH_WEB:-0}" == 1 ]]; then
  PACKAGES+=(emscripten googletest nodejs node-acorn chromium)
fi
if [[ "${KB_WITH_WINDOWS:-0}" == 1 ]]; then
  PACKAGES+=(g++-mingw-w64-x86-64 wine64 googletest imagemagick wixl msitools zip unzip)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# Locales the separator tests rely on.
need_gen=0
for loc in de_DE.UTF-8 fr_FR.UTF-8 en_US.UTF-8; do
  norm=$(echo "$loc" | sed 's/UTF-8/utf8/')
  if ! locale -a 2>/dev/null | grep -qx "$norm"; then
    sed -i "s/^# *\($loc UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$loc UTF-8" /etc/locale.gen || echo "$loc UTF-8" >> /etc/locale.gen
    need_gen=1
  fi
done
if ((need_gen)); then locale-gen >/dev/null; fi
