#!/usr/bin/env bash
# Installs what Kurvenblick needs on Debian 12 for what comes next, and
# nothing more:
#   setup.sh desktop   build and run the desktop program (the default)
#   setup.sh web       build the page: emscripten, Node.js and npm
#   setup.sh windows   build the Windows program: mingw-w64, Wine
#   setup.sh test      everything the tests use (all of the above and the tools
#                      that read the saved files back, the browser, the packagers)
# Several at once are fine (setup.sh desktop web). When nothing is missing it
# asks neither apt-get nor sudo, so repeated runs are quick and need no
# rights. As root it installs with apt-get; as another user through sudo.
# Another program installing packages (holding the package manager's lock) is
# waited for, at most KB_APT_LOCK_SECONDS (default 600) seconds, saying so.
set -euo pipefail

DESKTOP=(
  build-essential cmake ninja-build pkg-config python3
  qt6-base-dev libgl-dev libxcb1-dev libgtest-dev
  fonts-liberation2 qt6-translations-l10n
)
# The page and the Windows program take their pictures as the desktop
# build's picture tool drew them (packaging/pictures): no Qt.
BUILD=(build-essential cmake ninja-build googletest)
WEB=("${BUILD[@]}" emscripten nodejs node-acorn)
WINDOWS=("${BUILD[@]}" g++-mingw-w64-x86-64 wine64)
TEST=(
  "${DESKTOP[@]}" "${WEB[@]}" "${WINDOWS[@]}"
  libbenchmark-dev libfast-float-dev clang libclang-rt-14-dev locales
  xvfb xauth xdotool x11-utils librsvg2-bin poppler-utils fonts-dejavu-core fonts-dejavu-extra libreoffice-calc-nogui chromium firefox-esr webkit2gtk-driver
  dpkg-dev fakeroot file lintian desktop-file-utils appstream
  imagemagick wixl msitools zip unzip
)

wanted=()
(($#)) || set -- desktop
for what in "$@"; do
  case $what in
    desktop) wanted+=("${DESKTOP[@]}") ;;
    web) wanted+=("${WEB[@]}") ;;
    windows) wanted+=("${WINDOWS[@]}") ;;
    test) wanted+=("${TEST[@]}") ;;
    *) echo "setup.sh: unknown part '$what' (desktop, web, windows or test)" >&2; exit 2 ;;
  esac
done

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
# npm from Debian only where there is none: one that came with another
# Node.js would conflict with Debian's package.
if [[ " ${wanted[*]} " == *" nodejs "* ]] && ! command -v npm >/dev/null; then missing+=(npm); fi

# Locales the separator tests rely on.
locales=()
if [[ " $* " == *" test "* ]]; then
  for loc in de_DE.UTF-8 fr_FR.UTF-8 en_US.UTF-8; do
    locale -a 2>/dev/null | grep -qx "${loc/UTF-8/utf8}" || locales+=("$loc")
  done
fi

((${#missing[@]} + ${#locales[@]})) || exit 0

as_root() {
  if ((EUID == 0)); then
    "$@"
  elif command -v sudo >/dev/null; then
    sudo "$@"
  else
    echo "setup.sh: installing ${missing[*]} ${locales[*]} needs root: run this as root or install sudo" >&2
    exit 1
  fi
}

# apt-get, waiting while another program holds the package manager's lock:
# dpkg's lock through apt's own timeout, the package lists' lock (which that
# timeout does not cover) by trying again.
LOCK_SECONDS=${KB_APT_LOCK_SECONDS:-600}
apt_get() {
  local deadline=$((SECONDS + LOCK_SECONDS)) said= log status
  log=$(mktemp)
  while :; do
    status=0
    as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout="$LOCK_SECONDS" "$@" 2>"$log" || status=$?
    if ((status == 0)) || ! grep -q "Could not get lock" "$log"; then
      cat "$log" >&2
      rm -f "$log"
      return "$status"
    fi
    if ((SECONDS >= deadline)); then
      echo "setup.sh: timed out after ${LOCK_SECONDS}s waiting for the package manager's lock: $(grep -m1 'Could not get lock' "$log")" >&2
      rm -f "$log"
      return 1
    fi
    if [[ -z $said ]]; then
      echo "setup.sh: another program holds the package manager's lock ($(grep -m1 -o 'held by .*' "$log" || echo "apt-get says so")); waiting for it, at most ${LOCK_SECONDS}s" >&2
      said=1
    fi
    sleep 2
  done
}

if ((${#missing[@]})); then
  echo "setup.sh: installing ${missing[*]}"
  apt_get update -qq
  apt_get install -y -qq --no-install-recommends "${missing[@]}"
fi

if ((${#locales[@]})); then
  for loc in "${locales[@]}"; do
    as_root sed -i "s/^# *\($loc UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$loc UTF-8" /etc/locale.gen || echo "$loc UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >/dev/null
fi
