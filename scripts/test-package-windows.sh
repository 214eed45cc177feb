#!/usr/bin/env bash
# The Windows installer and zip end to end, under Wine in a fresh prefix of
# their own: builds both (scripts/package-windows.sh), checks the exe's
# version information and the zip's contents, then
#   msiexec /i: the files in Program Files\Kurvenblick, the Start menu
#     shortcut, the uninstall entry's DisplayName and DisplayVersion; the
#     installed exe starts and one click makes a table (the end-to-end
#     driver's click run);
#   an MSI of a raised version, built here, installed over it: one entry
#     is left, of the new version, and the program is still there;
#   msiexec /x: no file, folder, shortcut or entry is left.
# The MSI is German (its summary and ProductLanguage 1031), its entry gives
# the installed size; the zip and the install bring an English README.txt
# and a German LIESMICH.txt. Wine runs with its menu helper off (it would
# write menu entries and icons into the user's home, outside the prefix),
# and the home is left as it was.
# Works as root without a display or standard input (CI).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${KB_WIN_BUILD:-build-win}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

mapfile -t built < <(bash scripts/package-windows.sh | tail -n 2)
msi=${built[0]:-} zip=${built[1]:-}
[[ -f $msi && -f $zip ]] || { echo "test-package-windows: package-windows.sh printed no MSI and zip (got '${built[*]}')" >&2; exit 1; }
version=$(sed -n 's/^project(kurvenblick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ $(basename "$msi") == "kurvenblick-$version-x64.msi" ]] && ok "$(basename "$msi") (the version of project())" \
  || fail "the MSI is $(basename "$msi"), project() says $version"

work=$(mktemp -d)
WINE=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
WINESERVER=$(command -v wineserver || echo /usr/lib/wine/wineserver64)
[[ -x $WINE && -x $WINESERVER ]] || { echo "no Wine found" >&2; exit 1; }
export WINEPREFIX=$work/prefix WINEDEBUG=-all WINE
# Wine's menu helper off: it would write menu entries and icons into the
# user's home, outside the prefix. The home (but its caches) is listed
# before and after, to see that nothing is written there.
export WINEDLLOVERRIDES="winemenubuilder.exe=d"
home_listing() { (cd "$HOME" && find . -path ./.cache -prune -o -printf '%p %y %s %T@\n' | sort); }
home_before=$(home_listing)
source scripts/xvfb.sh
cleanup() {
  "$WINESERVER" -k 2>/dev/null || true
  kb_xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

# --- The exe's version information, as Explorer's Properties show it.
x86_64-w64-mingw32-windres -i "$BUILD/win32/kurvenblick.exe" -O rc >"$work/resources.rc" 2>/dev/null \
  || fail "windres cannot read the resources of kurvenblick.exe"
numbers="$(tr '.' ',' <<<"$version.0.0.0" | cut -d, -f1-4 | sed 's/,/, /g')"
for want in "FILEVERSION $numbers" "PRODUCTVERSION $numbers" '"FileVersion", "'"$version"'"' \
            '"ProductVersion", "'"$version"'"' '"ProductName", "Kurvenblick"' \
            '"OriginalFilename", "kurvenblick.exe"' '"FileDescription", "Kurvenblick' '"LegalCopyright", "Copyright'; do
  grep -qF "$want" "$work/resources.rc" && ok "version information: $want" || fail "version information lacks $want"
done

# --- The zip: the exe, the licence and the READMEs, nothing else.
listing=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
[[ $listing == "LICENSE.txt LIESMICH.txt README.txt kurvenblick.exe " ]] && ok "the zip holds $listing" || fail "the zip holds $listing"
unzip -q -d "$work/zip" "$zip"
cmp -s <(tr -d '\r' <"$work/zip/LICENSE.txt") LICENSE && ok "the zip's LICENSE.txt is LICENSE" || fail "the zip's LICENSE.txt differs from LICENSE"
grep -q "Version $version" "$work/zip/README.txt" && ok "the zip's README.txt names version $version" || fail "README.txt lacks 'Version $version'"
# The German one in UTF-8 with its byte order mark, which every Notepad reads.
if [[ $(head -c 3 "$work/zip/LIESMICH.txt" | od -An -tx1 | tr -d ' ') == efbbbf ]] && iconv -f UTF-8 -t UTF-16 "$work/zip/LIESMICH.txt" >/dev/null \
   && grep -q "Kurvenblick für 64-Bit-Windows" "$work/zip/LIESMICH.txt" && grep -q "Version $version" "$work/zip/LIESMICH.txt"; then
  ok "the zip's LIESMICH.txt is German, UTF-8 with a byte order mark, and names version $version"
else
  fail "LIESMICH.txt: $(head -c 60 "$work/zip/LIESMICH.txt" | od -c | head -2)"
fi

# --- The MSI in German: its summary's language and its ProductLanguage.
template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
product_language=$(msiinfo export "$msi" Property | tr -d '\r' | awk -F'\t' '$1 == "ProductLanguage" { print $2 }')
[[ $template == "x64;1031" && $product_language == 1031 ]] && ok "the MSI is German: template $template, ProductLanguage $product_language" \
  || fail "the MSI's language: template '$template', ProductLanguage '$product_language'"

# --- A second MSI of a raised version: the last of three parts plus one.
IFS=. read -r major minor patch _ <<<"$version"
raised=$major.${minor:-0}.$((${patch:-0} + 1))
mapfile -t built < <(KB_PACKAGE_BUILT=1 KB_PACKAGE_VERSION=$raised KB_PACKAGE_OUT=$work/raised bash scripts/package-windows.sh 2>/dev/null | tail -n 2)
msi2=${built[0]:-}
[[ -f $msi2 ]] || { echo "test-package-windows: no MSI of version $raised" >&2; exit 1; }

# --- A fresh prefix, and an X server for the program's window.
kb_xvfb_start "$work"
echo "== wineboot in a fresh prefix"
# No Mono or Gecko: nothing here needs them, and their installers would ask.
WINEDLLOVERRIDES="$WINEDLLOVERRIDES;mscoree,mshtml=" "$WINE" wineboot -i </dev/null >/dev/null 2>&1
"$WINESERVER" -w </dev/null
"$WINESERVER" -p </dev/null
"$WINE" wineboot </dev/null >/dev/null 2>&1

drive=$WINEPREFIX/drive_c
dir="$drive/Program Files/Kurvenblick"
common_lnk="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs/Kurvenblick.lnk"
user_lnk="$drive/users/$(id -un)/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Kurvenblick.lnk"
uninstall='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'

winpath() { echo "Z:${1//\//\\}"; }
# msiexec ACTION MSI: quiet, bounded, with its log and output shown on a
# failure. A start that Wine ends before msiexec ran (a failure with no log
# and no output) is tried once more, saying so; any other failure fails.
msiexec() {
  local code attempt
  for attempt in 1 2; do
    code=0
    rm -f "$work/msiexec.log"
    timeout 300 "$WINE" msiexec "$1" "$(winpath "$2")" /qn /l*v "$(winpath "$work/msiexec.log")" </dev/null \
      >"$work/msiexec.out" 2>&1 || code=$?
    if ((code == 0)) || [[ -s $work/msiexec.log || -s $work/msiexec.out ]] || ((attempt == 2)); then break; fi
    echo "== started again: Wine ended msiexec $1 with status $code before it wrote a log or anything else"
  done
  if ((code)); then
    echo "msiexec $1 ended with status $code"
    tail -n 30 "$work/msiexec.log" 2>/dev/null | tr -d '\r'
    tail -n 10 "$work/msiexec.out"
  fi
  return $code
}
# The uninstall entries named Kurvenblick, one line each:
# KEY|DisplayVersion|Publisher|Language|Size (Size: ARPSIZE, in KiB).
entries() {
  "$WINE" reg query "$uninstall" /s </dev/null 2>/dev/null | tr -d '\r' | awk '
    function entry() { if (name == "Kurvenblick") print key "|" ver "|" pub "|" lang "|" size }
    /^HKEY_/ { entry(); key = $0; name = ver = pub = lang = size = ""; next }
    $1 == "DisplayName" && $2 == "REG_SZ" { name = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "DisplayVersion" && $2 == "REG_SZ" { ver = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "Publisher" && $2 == "REG_SZ" { pub = substr($0, index($0, "REG_SZ") + 10) }
    $1 == "Language" && $2 == "REG_DWORD" { lang = $3 }
    $1 == "Size" && $2 == "REG_SZ" { size = $3 }
    END { entry() }'
}
check_installed() {  # VERSION
  local installed
  installed=$(ls "$dir" 2>&1 | sort | tr '\n' ' ')
  [[ $installed == "LICENSE.txt LIESMICH.txt README.txt kurvenblick.exe " ]] && ok "$1: $installed in Program Files\\Kurvenblick" \
    || fail "$1: files in Program Files\\Kurvenblick: $installed"
  cmp -s "$dir/LICENSE.txt" "$work/zip/LICENSE.txt" || fail "$1: the installed LICENSE.txt is not the licence"
  # Wine puts a per-machine install's shortcuts into the user's Start Menu.
  local lnk=
  if [[ -f $common_lnk ]]; then lnk=$common_lnk; elif [[ -f $user_lnk ]]; then lnk=$user_lnk; fi
  if [[ -n $lnk ]] && grep -qaF 'C:\Program Files\Kurvenblick\kurvenblick.exe' "$lnk"; then
    ok "$1: Kurvenblick.lnk in the Start Menu's Programs (${lnk#"$drive/"}), to the installed exe"
  else
    fail "$1: no Kurvenblick.lnk to the exe in the Start Menu's Programs: $(find "$drive" -iname '*.lnk' | tr '\n' ' ')"
  fi
  if [[ -n $lnk ]] && strings -a -el "$lnk" | grep -q 'Installer\\{.*}\\kurvenblick\.ico$'; then
    ok "$1: the shortcut has the program's icon"
  else
    fail "$1: the shortcut has no icon of the product"
  fi
  entries >"$work/entries"
  if [[ $(wc -l <"$work/entries") == 1 ]] && IFS='|' read -r key ver pub lang size <"$work/entries" && [[ $ver == "$1" && $pub == Kurvenblick ]]; then
    ok "$1: one uninstall entry, DisplayName Kurvenblick, DisplayVersion $ver, Publisher $pub (${key##*\\})"
  else
    fail "$1: uninstall entries named Kurvenblick (key|version|publisher|language|size): $(tr '\n' ' ' <"$work/entries")"
  fi
  # German, and as large as the installed files (each rounded up to a KiB).
  local kib
  kib=$(cd "$dir" && du -c --apparent-size --block-size=1024 -- * | tail -n 1 | cut -f1)
  [[ ${lang:-} == 0x407 && ${size:-} == "$kib" ]] && ok "$1: the entry's language is German (0x407), its size $size KiB, the installed files'" \
    || fail "$1: the entry's language '${lang:-}' (want 0x407), size '${size:-}' KiB (the files: $kib)"
}

echo "== msiexec /i $(basename "$msi")"
msiexec /i "$msi" && ok "msiexec /i $(basename "$msi") /qn ends with 0" || fail "msiexec /i $(basename "$msi") failed"
check_installed "$version"

echo "== the installed program: one click of 100000 rows"
if timeout 300 "$WINE" "$BUILD/win32/kb_win32_driver.exe" click 1 'C:\Program Files\Kurvenblick\kurvenblick.exe' Tfkurvenblick </dev/null; then
  ok "the installed kurvenblick.exe starts, one click makes a table, it closes with 0"
else
  fail "the driver's click run on the installed kurvenblick.exe"
fi

echo "== msiexec /i $(basename "$msi2") over it"
msiexec /i "$msi2" && ok "msiexec /i $(basename "$msi2") /qn ends with 0" || fail "msiexec /i $(basename "$msi2") failed"
check_installed "$raised"

echo "== msiexec /x $(basename "$msi2")"
msiexec /x "$msi2" && ok "msiexec /x $(basename "$msi2") /qn ends with 0" || fail "msiexec /x $(basename "$msi2") failed"
[[ ! -e $dir ]] && ok "no Program Files\\Kurvenblick" || fail "left behind: $(find "$dir" | tr '\n' ' ')"
left=$(find "$drive" -iname 'kurvenblick*' | tr '\n' ' ')
[[ -z $left ]] && ok "no file or shortcut named kurvenblick anywhere in the prefix" || fail "left behind: $left"
entries >"$work/entries"
[[ ! -s $work/entries ]] && ok "no uninstall entry named Kurvenblick" || fail "uninstall entries left: $(tr '\n' ' ' <"$work/entries")"
home_after=$(home_listing)
[[ $home_after == "$home_before" ]] && ok "the home folder is as it was (no menu entry, icon or other file of Wine's)" \
  || fail "the home folder changed: $(diff <(echo "$home_before") <(echo "$home_after") | grep '^[<>]' | head -n 12 | tr '\n' ' ')"

if ((failures)); then
  echo "test-package-windows: $failures failed"
  exit 1
fi
echo "test-package-windows: all passed"
