#!/usr/bin/env bash
# The README's run command as a normal user: a user made for the test (and
# removed after it) runs scripts/run.sh on a copy of the checkout in its
# home, building only (KB_BUILD_ONLY=1). With everything installed it asks
# neither apt-get nor sudo, and the program it builds is the user's and
# starts. Needs root to make the user; elsewhere it says so and skips.
set -uo pipefail
cd "$(dirname "$0")/../.."
if (($(id -u) != 0)); then
  echo "normal_user_test: skipped (making a user needs root)"
  exit 0
fi
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
ok() { echo "ok: $*"; }

user=kbtest$$
work=$(mktemp -d)
chmod 755 "$work"
cleanup() {
  userdel -r "$user" >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
useradd --create-home --home-dir "$work/home" --shell /bin/bash "$user" || { echo "normal_user_test: useradd failed" >&2; exit 1; }
# The checkout's files as they are now, the user's own.
mkdir "$work/home/kurvenblick"
git ls-files -z | tar --null -T - -cf - | tar -xf - -C "$work/home/kurvenblick"
chown -R "$user:" "$work/home/kurvenblick"

start=$SECONDS
code=0
runuser -u "$user" -- env -i HOME="$work/home" PATH=/usr/local/bin:/usr/bin:/bin LANG=C.UTF-8 KB_BUILD_ONLY=1 JOBS="${JOBS:-2}" \
  bash "$work/home/kurvenblick/scripts/run.sh" >"$work/run.log" 2>&1 || code=$?
program=$work/home/kurvenblick/build/qt/kurvenblick
if ((code == 0)) && grep -q "^built $program\$" "$work/run.log"; then
  ok "scripts/run.sh as $user built the program in $((SECONDS - start)) s"
else
  fail "scripts/run.sh as $user ended with $code: $(tail -n 15 "$work/run.log")"
fi
# setup.sh says nothing unless it installs or cannot.
grep -q "^setup.sh: " "$work/run.log" && fail "the set-up wanted something: $(grep '^setup.sh: ' "$work/run.log" | head -3)" \
  || ok "nothing to install: neither apt-get nor sudo asked"
owner=$(stat -c %U "$program" 2>/dev/null)
[[ $owner == "$user" ]] && ok "the program is the user's ($owner)" || fail "the program belongs to '$owner'"
version=$(runuser -u "$user" -- "$program" --version 2>&1)
[[ $version == "kurvenblick "* ]] && ok "it starts: $version" || fail "it does not start as $user: $version"
others=$(find "$work/home/kurvenblick" ! -user "$user" | head -n 5)
[[ -z $others ]] && ok "every file the build made is the user's" || fail "files of another owner: $others"

((failures == 0)) || { echo "normal_user_test: $failures failure(s)"; exit 1; }
echo "normal_user_test: all passed"
