#!/usr/bin/env bash
# Peak memory of a friendly as a player reaches it: the built game runs in a
# real X window (Xvfb) under /usr/bin/time -v, the menus are walked with the
# keyboard (start screen, main menu, Friendly, clubs, controllers,
# conditions, squads, the match), the match runs a while, SIGTERM ends the
# game and the peak resident size is printed. During the match the game's
# /proc/PID/smaps_rollup and smaps are sampled and summed by kind (malloc
# heap, anonymous maps, mapped files by name).
#
#   tools/memwalk.sh [options]
#   options: --game PATH   the program (default build/bin/TurfwiseSoccer2006)
#            --boot N      a custom boot (a match straight away, N humans) in
#                          place of the menu walk
#            --size WxH    screen size of the X server (default 640x480)
#            --match S     seconds the match runs (default 40)
#            --out DIR     where the log and samples go (default memwalk-out/)
#            --wrap CMD    run the game under CMD (e.g. "heaptrack -o FILE")
# Needs: apt-get install -y xvfb xdotool time
set -u
game=build/bin/TurfwiseSoccer2006; boot=""; size=640x480; match=40; out=memwalk-out; wrap=""
while [ $# -gt 0 ]; do
  case "$1" in
    --game) game=$2; shift 2;; --boot) boot=$2; shift 2;; --size) size=$2; shift 2;;
    --match) match=$2; shift 2;; --out) out=$2; shift 2;; --wrap) wrap=$2; shift 2;;
    -h|--help) sed -n '2,18p' "$0"; exit 0;;
    *) echo "memwalk.sh: unknown option $1"; exit 2;;
  esac
done
for tool in Xvfb xdotool /usr/bin/time; do
  command -v $tool >/dev/null || { echo "memwalk.sh: $tool is missing"; exit 2; }
done
[ -x "$game" ] || { echo "memwalk.sh: no program at $game"; exit 2; }
game=$(cd "$(dirname "$game")" && pwd)/$(basename "$game")
mkdir -p "$out"; out=$(cd "$out" && pwd)
tmp=$(mktemp -d); mkdir -m 700 "$tmp/run"; mkdir -p "$tmp/cache" "$tmp/docs" "$tmp/cfg"
cp -r "$(dirname "$game")/data" "$tmp/data" || exit 2
if [ -n "$boot" ]; then
  printf '[ini]\nsave=0\n[CustomBoot]\nCustomBootEnabled=1\nNumPlayers=%s\n' "$boot" > "$tmp/data/tw.ini"
fi
display=:$((50 + RANDOM % 400))
Xvfb $display -screen 0 ${size}x24 -nolisten tcp >/dev/null 2>&1 & xpid=$!
sleep 1
export DISPLAY=$display HOME=$tmp XDG_RUNTIME_DIR=$tmp/run XDG_CACHE_HOME=$tmp/cache TW_DOCUMENTS_DIR=$tmp/docs \
  TW_CONFIG_DIR=$tmp/cfg SDL_AUDIODRIVER=dummy TW_DEBUG_OUTPUT=1
unset SDL_VIDEODRIVER
log=$out/game.log
# shellcheck disable=SC2086
/usr/bin/time -v -o "$out/time.txt" $wrap "$game" --frames 100000000 --data "$tmp/data" >"$log" 2>&1 & tpid=$!
t0=$(date +%s)
say() { echo "[memwalk $(( $(date +%s) - t0 )) s] $*"; }
alive() { kill -0 $tpid 2>/dev/null; }
last_screen() { grep -a '^Screen: ' "$log" | tail -n 1 | cut -c9-; }
wait_screen() { # NAME SECONDS
  local i; for i in $(seq $(( $2 * 10 ))); do [ "$(last_screen)" = "$1" ] && return 0; alive || return 1; sleep 0.1; done
  [ "$(last_screen)" = "$1" ]
}
key_until() { # KEY SCREEN TRIES GAP
  local i; for i in $(seq "$3"); do
    [ "$(last_screen)" = "$2" ] && return 0
    xdotool key "$1"; wait_screen "$2" "$4" && return 0
  done
  [ "$(last_screen)" = "$2" ]
}
fail() { say "$*"; tail -n 5 "$log"; }
# The game's own pid: the program under time (and the wrapper, if any).
gpid=""
for i in $(seq 300); do
  for p in $(pgrep -f -- "$game --frames"); do
    [ "$(readlink "/proc/$p/exe" 2>/dev/null)" = "$game" ] && gpid=$p
  done
  [ -n "$gpid" ] && break; sleep 0.1
done
ok=1
if [ -z "$boot" ]; then
  key_until Return StartScrn 40 2 || { fail "no start screen"; ok=0; }
  [ $ok = 1 ] && { key_until Return TestScreen 8 4 || { fail "no main menu"; ok=0; }; }
  [ $ok = 1 ] && { sleep 1; key_until Return Friendly 3 6 || { fail "Friendly did not open"; ok=0; }; }
  [ $ok = 1 ] && { sleep 2; key_until Return ContSelect 3 6 || { fail "no controller choice"; ok=0; }; }
  # The keyboard on the home side (a key the screen gets while it slides in is lost: twice).
  [ $ok = 1 ] && { sleep 2; xdotool key Left; sleep 1.5; xdotool key Return; sleep 1.5
    key_until Return MatchCond 3 6 || { fail "no match conditions"; ok=0; }; }
  [ $ok = 1 ] && { sleep 2; key_until Return SquadSelect 3 6 || { fail "no squads"; ok=0; }; }
  if [ $ok = 1 ]; then
    sleep 2; for i in $(seq 16); do xdotool key Down; sleep 0.25; done; xdotool key Up; sleep 0.8
    key_until Return PreMatchV 2 8 || { fail "Confirm did not lead on"; ok=0; }
  fi
  say "menus walked (last screen $(last_screen))"
fi
if [ $ok = 1 ]; then
  for i in $(seq 1500); do grep -aq 'Match warm-up:' "$log" && break; alive || break; sleep 0.1; done
  say "match loaded"
  # The kick-off: the pass key now and then (the computer sides need none).
  : > "$out/samples.txt"
  end=$(( $(date +%s) + match ))
  while [ "$(date +%s)" -lt $end ] && alive; do
    xdotool key z
    if [ -r /proc/$gpid/smaps_rollup ]; then
      { echo "== $(( $(date +%s) - t0 )) s"; grep -E '^(Rss|Anonymous|Pss)' /proc/$gpid/smaps_rollup; grep -E '^(VmRSS|VmHWM)' /proc/$gpid/status
        awk '/^[0-9a-f]+-[0-9a-f]+ /{name=($6==""?"anon":$6); next} /^Rss:/{if(name=="[heap]")h+=$2; else if(name=="anon")a+=$2; else if(name ~ /\.so/)l+=$2}
             END{printf "heap %d kB, anonymous maps %d kB, libraries %d kB\n", h, a, l}' /proc/$gpid/smaps; } >> "$out/samples.txt"
    fi
    sleep 4
  done
  # The last sample's smaps, summed by mapping: the heap, anonymous maps, files.
  if [ -r /proc/$gpid/smaps ]; then
    cp /proc/$gpid/smaps "$out/smaps.txt" 2>/dev/null
    awk '/^[0-9a-f]+-[0-9a-f]+ /{name=($6==""?"[anon]":$6); next} /^Rss:/{rss[name]+=$2} END{for(n in rss) if(rss[n]>=1024) printf "%8.1f MB  %s\n", rss[n]/1024, n}' \
      "$out/smaps.txt" | sort -rn | head -n 25 > "$out/smaps-by-name.txt"
    echo "resident by mapping (last sample):"; cat "$out/smaps-by-name.txt"
  fi
fi
kill -TERM "$gpid" 2>/dev/null
for i in $(seq 40); do alive || break; sleep 0.25; done
alive && { say "the game did not end within 10 s of SIGTERM"; kill -KILL "$gpid"; }
wait $tpid
peak=$(awk -F': ' '/Maximum resident set size/{print $2}' "$out/time.txt")
say "peak resident: $((peak / 1024)) MB ($peak kB); VmHWM at the last sample: $(grep VmHWM "$out/samples.txt" 2>/dev/null | tail -n 1 | awk '{print $2}') kB"
kill $xpid 2>/dev/null; wait $xpid 2>/dev/null
rm -rf "$tmp"
