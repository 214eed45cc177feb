#!/usr/bin/env bash
# The Debian package end to end (as root or through sudo, on a machine without the
# package): builds it with scripts/package.sh, checks its control fields and
# that it holds only the program's files, installs it with apt-get, runs the
# Xvfb smoke test against /usr/bin/kurvenblick, validates the installed
# desktop entry (desktop-file-validate) and AppStream metadata (appstreamcli
# validate --no-net), runs lintian (any error or warning fails), removes it
# with apt-get and checks that none of its files is left. The package is removed again on every way out.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
PKG=kurvenblick
APT=(env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 -y -q)
export DEBIAN_FRONTEND=noninteractive

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

pkg_state() { dpkg-query -W -f='${db:Status-Status}' "$PKG" 2>/dev/null || true; }

# apt-get install and remove as root: through sudo for another user.
if [[ $(id -u) != 0 ]]; then
  if ! command -v sudo >/dev/null; then
    echo "test-package: installing the package needs root: run as root or install sudo" >&2
    exit 1
  fi
  APT=(sudo "${APT[@]}")
fi
state=$(pkg_state)
if [[ -n $state && $state != not-installed ]]; then
  echo "test-package: $PKG is already on this machine ($state); remove it first" >&2
  exit 1
fi

work=$(mktemp -d)
installed=0
cleanup() {
  local code=$?
  if ((installed)); then
    state=$(pkg_state)
    if [[ -n $state && $state != not-installed ]]; then
      echo "test-package: purging $PKG ($state)"
      "${APT[@]}" purge "$PKG" >/dev/null || echo "test-package: could not purge $PKG" >&2
    fi
  fi
  rm -rf "$work"
  exit "$code"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# --- Build.
deb=$(bash scripts/package.sh | tail -n 1)
[[ -f $deb ]] || { echo "test-package: package.sh printed no package path (got '$deb')" >&2; exit 1; }
echo "package: $deb"

# --- Control fields: the version is the one of project().
version=$(sed -n 's/^project(kurvenblick VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ -n $version ]] || fail "no version in the top-level project()"
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == "$PKG" ]] && ok "Package: $PKG" || fail "Package is '$(field Package)'"
[[ $(field Version) == "$version" ]] && ok "Version: $version (from project())" || fail "Version is '$(field Version)', project() says '$version'"
[[ $(field Section) == math ]] && ok "Section: math" || fail "Section is '$(field Section)'"
[[ $(field Maintainer) == *"<"*"@"*">" ]] && ok "Maintainer: $(field Maintainer)" || fail "Maintainer is '$(field Maintainer)'"
[[ $(field Depends) == *libqt6widgets6* ]] && ok "Depends (from the binary): $(field Depends)" || fail "Depends lacks libqt6widgets6: '$(field Depends)'"
[[ $(field Depends) == *qt6-translations-l10n* ]] && ok "Depends on Qt's translations" || fail "Depends lacks qt6-translations-l10n: '$(field Depends)'"
description=$(field Description)
(($(wc -l <<<"$description") > 2)) && ok "a short and a long description" || fail "the description has no long part: '$description'"

# --- Contents: exactly the program, its desktop entry, its icons, its
# documents and its manual page.
dpkg-deb -c "$deb" >"$work/contents"
# Paths without the leading "." and a trailing "/".
awk '{ p = $6; sub(/^\./, "", p); sub(/\/$/, "", p); if (p != "") print substr($1, 1, 1), p }' \
  "$work/contents" >"$work/entries"
awk '$1 != "d" { print $2 }' "$work/entries" >"$work/files"
awk '$1 == "d" { print $2 }' "$work/entries" >"$work/dirs"
echo "files in the package:"
sed 's/^/  /' "$work/files"
allowed='^/usr/bin/kurvenblick$|^/usr/share/applications/kurvenblick\.desktop$|^/usr/share/metainfo/[a-z0-9_.]+\.metainfo\.xml$|^/usr/share/icons/hicolor/[0-9]+x[0-9]+/apps/kurvenblick\.png$|^/usr/share/doc/kurvenblick/(copyright|changelog\.gz)$|^/usr/share/man/man1/kurvenblick\.1\.gz$'
stray=$(grep -Ev "$allowed" "$work/files" || true)
[[ -z $stray ]] && ok "nothing but the program's files" || fail "files that do not belong in the package: $stray"
for size in 16 32 48 64 128 256; do
  grep -qx "/usr/share/icons/hicolor/${size}x${size}/apps/kurvenblick.png" "$work/files" \
    || fail "no ${size}x${size} icon"
done
for f in /usr/bin/kurvenblick /usr/share/applications/kurvenblick.desktop /usr/share/doc/kurvenblick/copyright; do
  grep -qx "$f" "$work/files" || fail "$f is not in the package"
done
dpkg-deb -x "$deb" "$work/root"
file "$work/root/usr/bin/kurvenblick" | grep -q ', stripped' && ok "the binary is stripped" \
  || fail "the binary is not stripped: $(file "$work/root/usr/bin/kurvenblick")"

# What of the package's paths is there before it is installed (the shared
# directories such as /usr/bin).
: >"$work/before"
while read -r p; do
  [[ -e $p ]] && echo "$p" >>"$work/before"
done < <(cat "$work/files" "$work/dirs")

# --- Install.
echo "== apt-get install $deb"
installed=1
"${APT[@]}" install "$deb"
[[ $(pkg_state) == installed ]] && ok "installed" || fail "dpkg reports '$(pkg_state)' after the install"
while read -r f; do
  [[ -e $f ]] || fail "$f is missing after the install"
done <"$work/files"

# --- The installed program under Xvfb.
echo "== smoke test of /usr/bin/kurvenblick"
if qt/tests/smoke_xvfb.sh /usr/bin/kurvenblick; then
  ok "the smoke test passes against /usr/bin/kurvenblick"
else
  fail "the smoke test fails against /usr/bin/kurvenblick"
fi

# --- The desktop entry and the AppStream metadata, as installed.
echo "== desktop-file-validate and appstreamcli validate --no-net"
desktop=/usr/share/applications/kurvenblick.desktop
if out=$(desktop-file-validate "$desktop" 2>&1) && [[ -z $out ]]; then
  ok "desktop-file-validate $desktop: no error, warning or hint"
else
  fail "desktop-file-validate $desktop: $out"
fi
grep -q '^Keywords=.*;' "$desktop" && ok "the desktop entry has $(grep '^Keywords=' "$desktop")" || fail "the desktop entry has no Keywords"
mapfile -t metainfo < <(grep '^/usr/share/metainfo/' "$work/files")
if ((${#metainfo[@]} == 1)); then
  mi=${metainfo[0]}
  as_code=0
  appstreamcli validate --no-net --no-color "$mi" >"$work/appstream" 2>&1 || as_code=$?
  sed 's/^/  /' "$work/appstream"
  if ((as_code == 0)) && ! grep -qE '^(E|W):' "$work/appstream"; then
    ok "appstreamcli validate --no-net $mi: no error or warning"
  else
    fail "appstreamcli validate --no-net $mi: exit code $as_code"
  fi
  id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "$mi")
  [[ $mi == "/usr/share/metainfo/$id.metainfo.xml" ]] && ok "the metainfo file is named after its id $id" || fail "$mi holds the id '$id'"
  grep -qF '<launchable type="desktop-id">kurvenblick.desktop</launchable>' "$mi" && ok "its launchable is kurvenblick.desktop" \
    || fail "$mi does not launch kurvenblick.desktop"
  grep -qF "<release version=\"$version\"" "$mi" && ok "its release is $version, the changelog's" || fail "$mi has no release $version"
  zcat /usr/share/doc/kurvenblick/changelog.gz | head -n 1 | grep -qF "kurvenblick ($version)" || fail "the changelog's entry is not $version"
else
  fail "metainfo files in the package: ${metainfo[*]:-none}"
fi

# --- The licence: the machine-readable copyright file with the MIT licence.
copyright=/usr/share/doc/kurvenblick/copyright
if grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" \
   && grep -q '^License: Expat$' "$copyright" \
   && cmp -s <(awk '/^License: Expat$/ { n++; next } n == 2' "$copyright" | sed 's/^ //; s/^\.$//') \
             <(sed -n '/^Permission is hereby granted/,$p' LICENSE); then
  ok "the copyright file is machine-readable, with the MIT (Expat) licence of LICENSE"
else
  fail "the copyright file is not the machine-readable form of LICENSE"
fi

# --- lintian: any error or warning fails.
echo "== lintian"
lintian_code=0
lintian --display-info --pedantic --fail-on error,warning "$deb" >"$work/lintian" 2>&1 || lintian_code=$?
if [[ -s $work/lintian ]]; then cat "$work/lintian"; else echo "(lintian printed nothing)"; fi
if grep -qE '^(E|W):' "$work/lintian"; then
  fail "lintian reports errors or warnings"
elif ((lintian_code)); then
  fail "lintian exited with $lintian_code"
else
  ok "lintian reports no error and no warning"
fi

# --- Remove, and nothing of the package may stay.
echo "== apt-get remove $PKG"
"${APT[@]}" remove "$PKG"
state=$(pkg_state)
[[ -z $state || $state == not-installed || $state == config-files ]] && ok "removed (${state:-unknown to dpkg})" || fail "dpkg reports '$state' after the remove"
left=0
while read -r p; do
  if [[ -e $p || -L $p ]] && ! grep -qxF "$p" "$work/before"; then
    fail "left behind: $p"
    left=1
  fi
done < <(cat "$work/files" "$work/dirs")
((left)) || ok "none of the package's $(wc -l <"$work/files") files and none of its own directories is left"

if ((failures)); then
  echo "test-package: $failures failed"
  exit 1
fi
echo "test-package: all passed"
