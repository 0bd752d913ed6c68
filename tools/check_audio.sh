#!/usr/bin/env bash
# Measures every synthesised WAV with sox, since nobody listens during a build: each file must be
# non-silent, unclipped and of a sensible length (sounds 0.02-3 s, music 5-300 s).
# Usage: tools/check_audio.sh [build-dir]   (needs sox: apt-get install sox)
set -euo pipefail
build="${1:-build}"
dir="$build/assets/audio"
[ -d "$dir" ] || { echo "check_audio: no $dir; build the assets_audio target first" >&2; exit 2; }
command -v sox >/dev/null || { echo "check_audio: sox is not installed (apt-get install sox)" >&2; exit 2; }
music_names=$(cd "$(dirname "$0")/../assets/audio/music" && ls *.json 2>/dev/null | sed 's/\.json$//')
status=0
printf '%-10s %8s %9s %9s  %s\n' file seconds peak_dB rms_dB verdict
for wav in "$dir"/sfx/*.wav "$dir"/music/*.wav; do
  name=$(basename "$wav" .wav)
  stats=$(sox "$wav" -n stats 2>&1)
  length=$(awk '/^Length s/ {print $3}' <<<"$stats")
  peak=$(awk '/^Pk lev dB/ {print $4}' <<<"$stats")
  rms=$(awk '/^RMS lev dB/ {print $4}' <<<"$stats")
  min=0.02 max=3
  if grep -qx "$name" <<<"$music_names"; then min=5 max=300; fi
  verdict=ok
  awk -v p="$peak" 'BEGIN { exit !(p > -0.1) }' && verdict="clipped"
  awk -v r="$rms" 'BEGIN { exit !(r == "-inf" || r < -40) }' && verdict="too quiet"
  awk -v l="$length" -v a="$min" -v b="$max" 'BEGIN { exit !(l < a || l > b) }' && verdict="bad length"
  [ "$verdict" = ok ] || status=1
  printf '%-10s %8s %9s %9s  %s\n' "$name" "$length" "$peak" "$rms" "$verdict"
done
exit $status
