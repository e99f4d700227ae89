#!/usr/bin/env bash
# Makes a directory of short generated sounds to try the menu in:
#   tools/make-demo.sh DIR
# Names spread over many initial letters, digits and punctuation, some in
# capitals; the two test sounds of the player set-up; an information text;
# and a few entries the menu leaves out. The state of an earlier run (file
# list, play list, player choice) is removed so the demo starts fresh.
set -euo pipefail

if [ $# -ne 1 ]; then
  echo "usage: $0 DIR" >&2
  exit 2
fi
dir=$1

if ! command -v sox >/dev/null 2>&1; then
  echo "make-demo: sox is needed to make the sounds (tools/install-deps.sh installs it)" >&2
  exit 1
fi

mkdir -p "$dir"

# name, then what sox synthesises: short, 8 kHz, mono, 8 bits.
sounds=(
  "01-intro.wav   0.5 sine 330-660"
  "02-theme.wav   0.5 triangle 440-550"
  "7up.wav        0.3 square 700"
  "_under.wav     0.4 sine 220"
  "aha.wav        0.5 sine 400-800"
  "alarm.wav      0.4 square 880"
  "BELL.WAV       0.6 sine 1200"
  "beep.wav       0.3 sine 1000"
  "blip.wav       0.3 square 1500-900"
  "CHIME.WAV      0.6 triangle 990"
  "cuckoo.wav     0.4 sine 600-500"
  "ding.wav       0.4 sine 1320"
  "dorvix.wav     0.5 sine 900-300"
  "Drum-Roll.wav  0.5 pinknoise"
  "echo.wav       0.5 triangle 520"
  "FANFARE.WAV    0.6 square 392-784"
  "gong.wav       0.6 sine 110"
  "harp.wav       0.5 triangle 660-990"
  "jingle.wav     0.4 square 1100-1300"
  "kazoo.wav      0.4 sawtooth 300"
  "laser.wav      0.4 sawtooth 2000-200"
  "marimba.wav    0.3 sine 523"
  "organ.wav      0.6 triangle 262"
  "ping.wav       0.3 sine 1760"
  "pluck.wav      0.3 pluck 440"
  "quack.wav      0.3 sawtooth 400-250"
  "rain.wav       0.6 brownnoise"
  "siren.wav      0.6 sine 600-1200"
  "Sweep.wav      0.6 sine 100-3000"
  "THUNDER.WAV    0.6 brownnoise"
  "tick.wav       0.3 square 3000"
  "tock.wav       0.3 square 1500"
  "ufo.wav        0.6 sine 800-400"
  "vibes.wav      0.5 triangle 784"
  "whistle.wav    0.5 sine 2000-2500"
  "xylo.wav       0.3 triangle 1047"
  "yodel.wav      0.5 sine 300-900"
  "zap.wav        0.3 sawtooth 1500-100"
  "zebra.wav      0.5 square 250-350"
)

for entry in "${sounds[@]}"; do
  read -r name seconds effect <<<"$entry"
  # shellcheck disable=SC2086 # the effect is several words on purpose
  sox -q -n -r 8000 -c 1 -b 8 -e unsigned-integer "$dir/$name" \
    synth "$seconds" $effect vol 0.5 fade 0.02 "$seconds" 0.05
done

# A DOS text file: every line ends in CR LF.
dos_text() {
  sed 's/$/\r/' >"$1"
}

dos_text "$dir/tarnevol.txt" <<'EOF'
This is the soundmenu demo: a directory of short generated sounds.
Up and Down move by one line, PgUp and PgDn by a page, Home to the top.
Left and Right jump to the previous or next initial letter.
Type the start of a name to go to it. F2 searches, F3 searches again.
Enter on a sound adds it to the play list; Enter on Play plays the list.
Replay plays it again, and Exit ends the program. F1 shows the help.
EOF

dos_text "$dir/readme.txt" <<'EOF'
A text file: the menu leaves it out, as it does every .txt file.
EOF
dos_text "$dir/notes.doc" <<'EOF'
A document: the menu leaves it out too.
EOF
mkdir -p "$dir/extras"

# Start fresh: a new file list, an empty play list, and the player set-up.
rm -f "$dir/all.fls" "$dir/a.fls" "$dir/kelotemp.bat" "$dir/tarnevol.cfg"
