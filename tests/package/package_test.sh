#!/usr/bin/env bash
# The desktop package from end to end, on this machine: scripts/package builds it and runs its
# validators, apt-get installs it, the installed game runs a headless bot run from outside the
# source tree with a scratch home (its content found, its files where the desktop conventions
# say), a windowed run takes a screenshot, and apt-get purge leaves nothing of the package
# behind but the player's own files. CTest label "package" (scripts/test --package).
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/../.." && pwd)"
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 -y -qq "$@"; }
fail() { echo "FAIL: $*"; exit 1; }
step() { echo "== $* ($(( $(date +%s) - start )) s)"; }
start="$(date +%s)"

scratch="$(mktemp -d)"
installed=0
cleanup() {
  if [ "$installed" = 1 ]; then apt purge bazaar-dash >/dev/null 2>&1 || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT

step "building the package"
"$source_dir/scripts/package"
deb="$(ls "$source_dir"/build/release/package/bazaar-dash_*.deb)"

step "installing $deb"
installed=1
# apt-get wants a path with a slash for a local file.
apt install "$deb" >/dev/null
files="$scratch/files"
dpkg-query -L bazaar-dash >"$files"
for f in /usr/games/bazaar-dash /usr/share/games/bazaar-dash/build.json \
    /usr/share/applications/io.github.bazaardash.BazaarDash.desktop \
    /usr/share/metainfo/io.github.bazaardash.BazaarDash.metainfo.xml \
    /usr/share/man/man6/bazaar-dash.6.gz /usr/share/doc/bazaar-dash/copyright; do
  [ -f "$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256 512; do
  icon="/usr/share/icons/hicolor/${size}x${size}/apps/io.github.bazaardash.BazaarDash.png"
  [ -f "$icon" ] || fail "no ${size} px icon"
  file "$icon" | grep -q "${size} x ${size}" || fail "$icon is not ${size} x ${size}"
done
man -w bazaar-dash | grep -q '^/usr/share/man/man6/bazaar-dash.6.gz$' || fail "man does not find the manual page"
# The desktop's own tools read the installed entry and metadata too.
desktop-file-validate /usr/share/applications/io.github.bazaardash.BazaarDash.desktop
appstreamcli validate --no-net /usr/share/metainfo/io.github.bazaardash.BazaarDash.metainfo.xml >/dev/null

step "a headless bot run of the installed game"
home="$scratch/home"
mkdir -p "$home" "$scratch/elsewhere"
# The player's environment: a home of its own, no XDG variables, started outside the sources.
run_env=(env -u XDG_DATA_HOME -u XDG_STATE_HOME -u XDG_CONFIG_HOME HOME="$home" SDL_AUDIODRIVER=dummy)
(cd "$scratch/elsewhere" && "${run_env[@]}" /usr/games/bazaar-dash --headless --bot --seconds 30 >"$scratch/run.out" 2>"$scratch/run.err") ||
  { cat "$scratch/run.out" "$scratch/run.err"; fail "the installed game's run failed"; }
summary="$(tail -n 1 "$scratch/run.out")"
echo "summary: $summary"
python3 -c 'import json,sys; s=json.loads(sys.argv[1]); assert s["seconds"] == 30 and s["errors"] == 0, s' "$summary" ||
  fail "the run's summary is not a clean 30 s"
[ -s "$home/.local/state/bazaar-dash/game.log" ] || fail "no log in the state folder"
[ -f "$home/.local/share/bazaar-dash/prefs.sqlite3" ] || fail "no saves in the data folder"
[ ! -e "$home/.local/share/bazaar-dash/game.log" ] || fail "a log in the data folder"
[ -z "$(ls -A "$scratch/elsewhere")" ] || fail "the run left files where it was started"

step "a windowed run of the installed game"
(cd "$scratch/elsewhere" && "${run_env[@]}" xvfb-run -a -s "-screen 0 1280x1024x24" \
  /usr/games/bazaar-dash --frames 60 --screenshot "$scratch/menu.png" >"$scratch/window.out" 2>&1) ||
  { cat "$scratch/window.out"; fail "the installed game's window failed"; }
file "$scratch/menu.png" | grep -q "PNG image data, 540 x 960" || fail "no screenshot of the window"

step "purging the package"
apt purge bazaar-dash >/dev/null
installed=0
if dpkg-query -W -f='${Status}' bazaar-dash 2>/dev/null | grep -q "installed"; then fail "bazaar-dash is still installed"; fi
left=0
while read -r f; do
  # Folders the package shares with others (/usr, /usr/share/icons/...) stay.
  [ -d "$f" ] && [ "$(dpkg-query -S "$f" 2>/dev/null | wc -l)" -gt 0 ] && continue
  if [ -e "$f" ]; then echo "left behind: $f"; left=1; fi
done <"$files"
[ "$left" = 0 ] || fail "the purge left files of the package"
[ ! -e /usr/share/games/bazaar-dash ] || fail "/usr/share/games/bazaar-dash is still there"
# The player's own files are not the package's to remove.
[ -f "$home/.local/share/bazaar-dash/prefs.sqlite3" ] || fail "the purge took the player's saves"
[ -s "$home/.local/state/bazaar-dash/game.log" ] || fail "the purge took the player's log"
step "done"
