#!/bin/sh
# The CPU a program spends per shown frame in a real window, and its resident memory:
#
#   tools/measure/window_frame.sh [-w SECONDS] [-s SECONDS] -- PROGRAM ARGS...
#
# Starts a virtual X display (Xvfb, 1280x720, 24 bits), runs the program in it on SDL's software
# renderer with sound off, waits -w seconds (default 5: start-up and first frames left out), then
# counts for -s seconds (default 20): frames shown (a counter wrapped around SDL_RenderPresent,
# present_counter.c, built on first use) and the CPU time of the process from /proc/PID/stat.
# Prints ms of CPU per frame, frames per second, resident MiB at the end, and the seconds to the
# first shown frame.
set -eu
wait_s=5
span_s=20
while [ $# -gt 0 ]; do
  case "$1" in
    -w) wait_s=$2; shift 2 ;;
    -s) span_s=$2; shift 2 ;;
    --) shift; break ;;
    *) break ;;
  esac
done
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'kill $app $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
counter="$work/present_counter.so"
cc -shared -fPIC -O2 -o "$counter" "$here/present_counter.c" -ldl

display=:$((90 + $$ % 100))
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
sleep 1

start=$(date +%s.%N)
DISPLAY=$display SDL_RENDER_DRIVER=software SDL_FRAMEBUFFER_ACCELERATION=0 SDL_AUDIODRIVER=dummy \
  PRESENT_COUNT_FILE="$work/frames" LD_PRELOAD="$counter" "$@" >"$work/out" 2>&1 &
app=$!
shown() { [ -s "$work/frames" ] && sed 's/^0*//' "$work/frames" | tr -d '\0\n'; }
while [ -z "$(shown)" ]; do
  kill -0 $app 2>/dev/null || { echo "the program ended before showing a frame:"; cat "$work/out"; exit 1; }
  sleep 0.01
done
first=$(echo "$(date +%s.%N) - $start" | bc)

tick=$(getconf CLK_TCK)
sample() {  # frames, then CPU ticks (user + system, every thread)
  f=$(shown); f=${f:-0}
  t=$(awk '{print $14 + $15}' "/proc/$app/stat")
  echo "$f $t"
}
sleep "$wait_s"
set -- $(sample)
f0=$1 t0=$2
sleep "$span_s"
set -- $(sample)
f1=$1 t1=$2
rss=$(awk '/VmRSS/ {print $2}' "/proc/$app/status")
frames=$((f1 - f0))
awk -v f="$frames" -v t=$((t1 - t0)) -v hz="$tick" -v s="$span_s" -v rss="$rss" -v first="$first" 'BEGIN {
  printf "cpu_per_frame_ms=%.3f fps=%.1f frames=%d rss_mib=%.1f first_frame_s=%.2f\n",
         f ? 1000 * t / hz / f : 0, f / s, f, rss / 1024, first }'
