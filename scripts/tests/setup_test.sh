#!/usr/bin/env bash
# scripts/setup.sh against stand-ins for dpkg-query, apt-get and sudo, on a
# PATH of its own, so that nothing is installed and the machine's package
# manager is never asked: what each part installs; nothing asked when nothing
# is missing, as root and as another user; npm only where there is none;
# sudo for another user; a lock held by another program waited for, saying
# so, and a lock held for good ending in a clear message within the bound.
set -uo pipefail
cd "$(dirname "$0")/../.."

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
# A copy that another user can read wherever the checkout lies.
SETUP=$work/setup.sh
cp scripts/setup.sh "$SETUP"
chmod 644 "$SETUP"
bin=$work/bin
mkdir "$bin"
# The real tools setup.sh uses, and nothing else of the machine's.
for tool in bash env grep sort sed tee cat rm mktemp sleep locale id; do
  ln -s "$(command -v "$tool")" "$bin/$tool"
done

# dpkg-query: every package installed but those in $work/missing.
cat >"$bin/dpkg-query" <<EOF
#!/bin/bash
package=\${!#}
grep -qx "\$package" "$work/missing" 2>/dev/null && { echo "dpkg-query: no packages found matching \$package" >&2; exit 1; }
printf 'install ok installed'
EOF
# apt-get: records its arguments; while $work/lock exists it answers as apt
# does when another program holds the lock; $work/broken makes it fail otherwise.
cat >"$bin/apt-get" <<EOF
#!/bin/bash
if [[ -e "$work/lock" ]]; then
  echo "E: Could not get lock /var/lib/apt/lists/lock. It is held by process 4242 (apt-get)" >&2
  echo "E: Unable to lock directory /var/lib/apt/lists/" >&2
  exit 100
fi
echo "\$(id -u) apt-get \$*" >>"$work/calls"
[[ -e "$work/broken" ]] && { echo "E: Unable to locate package \${!#}" >&2; exit 100; }
exit 0
EOF
cat >"$bin/sudo" <<EOF
#!/bin/bash
echo "\$(id -u) sudo \$1" >>"$work/calls"
exec "\$@"
EOF
# npm: there, as on a machine with Node.js (the npm case below takes it away).
printf '#!/bin/bash\necho 10.0.0\n' >"$bin/npm"
chmod 755 "$bin"/*

# Runs setup.sh with the stand-ins: run [--as USER] PARTS...; its output in
# $work/out, its exit code in $code.
run() {
  local as=()
  if [[ $1 == --as ]]; then as=(runuser -u "$2" --); shift 2; fi
  : >"$work/calls"
  chmod 666 "$work/calls"
  code=0
  "${as[@]}" env -i PATH="$bin" KB_APT_LOCK_SECONDS="${KB_APT_LOCK_SECONDS:-20}" "$bin/bash" "$SETUP" "$@" \
    >"$work/out" 2>&1 || code=$?
}
calls() { cat "$work/calls"; }
missing() { printf '%s\n' "$@" >"$work/missing"; chmod 644 "$work/missing"; }

# Nothing missing: neither apt-get nor sudo.
missing
for parts in desktop web windows test; do
  run $parts
  [[ $code == 0 && -z $(calls) ]] && ok "nothing missing for '$parts': nothing asked" || fail "nothing missing for '$parts': exit $code, calls: $(calls)"
done
if (($(id -u) == 0)) && id nobody >/dev/null 2>&1; then
  run --as nobody test
  [[ $code == 0 && -z $(calls) ]] && ok "nothing missing, as another user: no sudo" || fail "as another user: exit $code, calls: $(calls); $(cat "$work/out")"
  missing cmake
  run --as nobody desktop
  uid=$(id -u nobody)
  [[ $code == 0 && $(calls) == "$uid sudo env"*$'\n'"$uid apt-get "*update*$'\n'"$uid sudo env"*$'\n'"$uid apt-get "*install*cmake ]] \
    && ok "something missing, as another user: apt-get through sudo" || fail "through sudo: exit $code, calls: $(calls)"
fi

# What each part installs.
missing qt6-base-dev libreoffice-calc-nogui clang emscripten wine64 chromium
check_part() {
  local part=$1 want=$2 not=$3 p bad=
  run "$part"
  local -a words
  read -ra words <<<"$(grep ' install ' "$work/calls")"
  local installed=" ${words[*]} "
  for p in $want; do [[ $installed == *" $p "* ]] || bad+=" without $p"; done
  for p in $not; do [[ $installed == *" $p "* ]] && bad+=" with $p"; done
  [[ $code == 0 && -z $bad ]] && ok "'$part' installs $want${not:+, not $not}" || fail "'$part':$bad (exit $code;$installed)"
}
check_part desktop "qt6-base-dev" "libreoffice-calc-nogui clang emscripten wine64 chromium"
check_part web "emscripten" "qt6-base-dev libreoffice-calc-nogui clang wine64 chromium"
check_part windows "wine64" "qt6-base-dev libreoffice-calc-nogui clang emscripten chromium"
check_part test "qt6-base-dev libreoffice-calc-nogui clang emscripten wine64 chromium" ""
grep -q 'DPkg::Lock::Timeout=' "$work/calls" && ok "apt-get is told to wait for dpkg's lock" || fail "no DPkg::Lock::Timeout: $(calls)"

# npm from Debian only where there is none.
missing emscripten
run web
[[ $code == 0 ]] && ! grep -q ' install .*npm' "$work/calls" && ok "npm left alone where one is there" || fail "npm installed over the one there: $(calls)"
mv "$bin/npm" "$work/npm"
run web
grep -q ' install .*npm' "$work/calls" && ok "npm installed where there is none" || fail "npm not installed where missing: $(calls)"
mv "$work/npm" "$bin/npm"

# The lock held by another program: waited for, saying so, then installed.
missing cmake
touch "$work/lock"
(
  code=0
  env -i PATH="$bin" KB_APT_LOCK_SECONDS=60 "$bin/bash" "$SETUP" desktop >"$work/held" 2>&1 || code=$?
  echo "$code" >"$work/held.code"
) &
waiter=$!
deadline=$((SECONDS + 30))
until grep -q "waiting for it" "$work/held" 2>/dev/null; do
  ((SECONDS < deadline)) || { fail "timed out after 30s waiting for setup.sh to say that it waits for the lock: $(cat "$work/held")"; break; }
  sleep 0.1
done
grep -q "held by process 4242" "$work/held" && ok "it says who holds the lock: $(grep -m1 'waiting' "$work/held")" || fail "the wait does not say who holds the lock"
rm -f "$work/lock"
wait "$waiter"
[[ $(cat "$work/held.code") == 0 ]] && grep -q ' install .*cmake' "$work/calls" \
  && ok "installed once the lock was free" || fail "after the lock was freed: exit $(cat "$work/held.code"), calls: $(calls); $(cat "$work/held")"

# The lock held for good: a clear failure within the bound.
touch "$work/lock"
start=$SECONDS
KB_APT_LOCK_SECONDS=3 run desktop
rm -f "$work/lock"
[[ $code != 0 ]] && grep -q "timed out after 3s waiting for the package manager's lock" "$work/out" && ((SECONDS - start < 30)) \
  && ok "a lock held for good fails after the bound, saying so" || fail "lock held for good: exit $code after $((SECONDS - start))s: $(cat "$work/out")"

# Another failure is no lock: it fails at once.
touch "$work/broken"
start=$SECONDS
run desktop
rm -f "$work/broken"
[[ $code != 0 ]] && ! grep -q "waiting" "$work/out" && grep -q "Unable to locate package" "$work/out" \
  && ok "a failure that is not the lock fails at once with apt-get's message" || fail "a broken install: exit $code: $(cat "$work/out")"

# An unknown part is refused.
run desktop everything
[[ $code == 2 ]] && grep -q "unknown part 'everything'" "$work/out" && ok "an unknown part is refused" || fail "unknown part: exit $code"

((failures == 0)) || { echo "setup_test: $failures failure(s)"; exit 1; }
echo "setup_test: all passed"
