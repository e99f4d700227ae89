#!/bin/bash
# A private headless desktop for the readers that read a graphical terminal:
# an X server, a window manager (so the terminal gets the focus), the AT-SPI
# bus, GNOME Terminal running LAUNCHER in 80x25 cells and, by READER, either
# Orca speaking through a speech-dispatcher of its own (every utterance
# logged by the stand-in synthesizer) or BRLTTY on its virtual braille
# display. Everything lives in DIR: HOME, the XDG directories, TMPDIR, the
# session bus, every socket and log; the X server takes a free display of
# its own. Nothing outside DIR is written.
#
#   desktop.sh DIR LAUNCHER READER [SYNTHESIZER SPEECH_LOG | BRAILLE_SOCKET]
#
# READER: orca or brltty. Once the terminal window has the focus, DIR/ready
# holds "DISPLAY=:N"; then it waits until it is ended (SIGTERM), and ends
# everything it started. A missing program ends it at once with status 3
# and a line on standard error that names its package.
set -u
export PATH=/usr/bin:/bin:/usr/sbin:/sbin

need() {  # need PROGRAM PACKAGE
  command -v "$1" >/dev/null 2>&1 && return
  echo "desktop: $1 is missing: install the package $2 (tools/install-deps.sh installs it)" >&2
  exit 3
}

if [ "${1:-}" != --inside ]; then
  dir=$1 reader=$3
  need dbus-run-session dbus-daemon
  need dbus-update-activation-environment dbus-bin
  need Xvfb xvfb
  need xdpyinfo x11-utils
  need xprop x11-utils
  need openbox openbox
  need xdotool xdotool
  need gsettings libglib2.0-bin
  need gnome-terminal gnome-terminal
  [ -x /usr/libexec/at-spi-bus-launcher ] ||
    { echo "desktop: /usr/libexec/at-spi-bus-launcher is missing: install the package at-spi2-core (tools/install-deps.sh installs it)" >&2; exit 3; }
  case $reader in
    orca) need orca orca; need speech-dispatcher speech-dispatcher
          [ -x /usr/lib/speech-dispatcher-modules/sd_generic ] ||
            { echo "desktop: speech-dispatcher's generic module is missing: install the package speech-dispatcher (tools/install-deps.sh installs it)" >&2; exit 3; }
          /usr/bin/python3 -c 'import pyatspi' 2>/dev/null ||
            { echo "desktop: python3-pyatspi is missing (Orca needs it): tools/install-deps.sh installs it" >&2; exit 3; } ;;
    brltty) need brltty brltty
          ls /lib/brltty/libbrlttyxa2.so /usr/lib/brltty/libbrlttyxa2.so >/dev/null 2>&1 ||
            { echo "desktop: BRLTTY's AT-SPI screen driver is missing: install the package brltty-x11 (tools/install-deps.sh installs it)" >&2; exit 3; } ;;
    *) echo "desktop: unknown reader $reader" >&2; exit 2 ;;
  esac
  mkdir -p "$dir"/{run,home,tmp,log,cache,config,data}
  chmod 700 "$dir/run"
  export HOME=$dir/home XDG_RUNTIME_DIR=$dir/run TMPDIR=$dir/tmp
  export XDG_CONFIG_HOME=$dir/config XDG_DATA_HOME=$dir/data XDG_CACHE_HOME=$dir/cache
  export LANG=C.UTF-8 LC_ALL=C.UTF-8
  unset NO_AT_BRIDGE GTK_MODULES DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS DISPLAY WAYLAND_DISPLAY
  unset SPEECHD_ADDRESS XDG_SESSION_TYPE XDG_CURRENT_DESKTOP
  # The session bus's socket in DIR/run too, not in /tmp.
  sed "s#<listen>unix:tmpdir=/tmp</listen>#<listen>unix:dir=$dir/run</listen>#" \
    /usr/share/dbus-1/session.conf > "$dir/dbus-session.conf"
  exec dbus-run-session --config-file="$dir/dbus-session.conf" -- "$0" --inside "$@"
fi
shift
dir=$1 launcher=$2 reader=$3
L=$dir/log
PIDS=()
ending() {
  for ((i=${#PIDS[@]}-1; i>=0; i--)); do kill "${PIDS[i]}" 2>/dev/null; done
  sleep 0.3
  for p in "${PIDS[@]}"; do kill -9 "$p" 2>/dev/null; done
}
trap ending EXIT
trap 'exit 0' TERM INT HUP
fail() { echo "desktop: $*" >&2; exit 4; }
# On a busy two-core machine, with every test running at once, Orca alone
# may take most of a minute to come up: each part gets two minutes, and
# the caller's own deadline bounds the whole.
patience=1200
waitfor() {  # waitfor WHAT PID COMMAND...: polls COMMAND every 0.1 s while PID lives
  local what=$1 pid=$2; shift 2
  for ((i=0; i<patience; i++)); do
    "$@" >/dev/null 2>&1 && return
    kill -0 "$pid" 2>/dev/null || fail "$what ended as it started; see $L"
    sleep 0.1
  done
  fail "$what did not come up in $((patience / 10)) s; see $L"
}

# 1. An X server on a free display: it writes the display's number once it
# listens. Abstract sockets only: no lock file, no socket in /tmp.
Xvfb -displayfd 9 -nolock -nolisten tcp -nolisten unix -screen 0 1280x800x24 \
  9>"$L/display" >"$L/xvfb.log" 2>&1 & PIDS+=($!)
xserver=$!
waitfor "the X server" $xserver grep -q '^[0-9]' "$L/display"
export DISPLAY=:$(head -1 "$L/display")
waitfor "the X server" $xserver xdpyinfo
# Without DISPLAY in the bus's activation environment GNOME Terminal's
# server, which the bus starts, cannot reach the X server.
dbus-update-activation-environment DISPLAY XDG_RUNTIME_DIR HOME LANG LC_ALL TMPDIR \
  XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME
openbox --sm-disable >"$L/openbox.log" 2>&1 & PIDS+=($!)
gsettings set org.gnome.desktop.interface toolkit-accessibility true
# F1 is GNOME Terminal's help key: give it to the program, as a user of
# the menu does.
gsettings set org.gnome.Terminal.Legacy.Keybindings:/org/gnome/terminal/legacy/keybindings/ help disabled
/usr/libexec/at-spi-bus-launcher --launch-immediately >"$L/atspi.log" 2>&1 & PIDS+=($!)
waitfor "the AT-SPI bus" $! bash -c 'xprop -root AT_SPI_BUS | grep -q unix'

case $reader in
orca)
  synthesizer=$4 said=$5
  mkdir -p "$dir/speechd/modules" "$dir/speechd/log"
  echo "default_driver=null" > "$HOME/.libao"  # no sound card needed
  cat > "$dir/speechd/speechd.conf" <<EOC
AudioOutputMethod "libao"
LogLevel 3
LogDir "$dir/speechd/log"
AddModule "recorder" "sd_generic" "recorder.conf"
DefaultModule recorder
DefaultLanguage "en"
EOC
  # speech-dispatcher puts the text for \$DATA in single quotes' place.
  cat > "$dir/speechd/modules/recorder.conf" <<EOC
GenericExecuteSynth "/usr/bin/python3 '$synthesizer' speechd '$said' 175 \'\$DATA\'"
GenericDelimiters "~"
GenericMaxChunkLength 2000
GenericLanguage "en" "en" "utf-8"
AddVoice "en" "MALE1" "recorder"
EOC
  speech-dispatcher --run-single --timeout 0 --config-dir "$dir/speechd" \
    --communication-method unix_socket --socket-path "$dir/run/speechd.sock" \
    >"$L/speechd.out" 2>&1 & PIDS+=($!)
  export SPEECHD_ADDRESS=unix_socket:$dir/run/speechd.sock
  waitfor "speech-dispatcher" $! test -S "$dir/run/speechd.sock"
  # Orca's braille off: BRLTTY is not running.
  /usr/bin/python3 "$(dirname "$0")/orca_line_buffered.py" --debug-file "$L/orca-debug.out" \
    -d braille >"$L/orca.out" 2>&1 & PIDS+=($!)
  waitfor "Orca" $! grep -q "Starting ATSPI registry" "$L/orca-debug.out"
  ;;
brltty)
  socket=$4
  mkdir -p "$dir/brltty"
  : > "$dir/brltty/brltty.conf"
  brltty -n -e -N -q -f "$dir/brltty/brltty.conf" -F "$dir/brltty/brltty.prefs" \
    -W "$dir/brltty" -U "$dir/brltty" -x a2 -s no -b vr -d "server:$socket" -t en-nabcc \
    -L "$L/brltty.log" -l info >"$L/brltty.out" 2>&1 & PIDS+=($!)
  ;;
esac

gnome-terminal --geometry=80x25 -- "$launcher" >"$L/terminal.out" 2>&1 ||
  fail "GNOME Terminal did not start: $(cat "$L/terminal.out")"
wid=$(timeout $((patience / 10)) xdotool search --sync --onlyvisible --classname gnome-terminal-server | head -1)
[ -n "$wid" ] || fail "GNOME Terminal's window did not show; see $L/terminal.out"
xdotool windowactivate --sync "$wid" 2>>"$L/xdotool.err"
xdotool windowfocus --sync "$wid" 2>>"$L/xdotool.err"
echo "DISPLAY=$DISPLAY" > "$dir/ready.tmp" && mv "$dir/ready.tmp" "$dir/ready"
sleep infinity & PIDS+=($!)
wait $!
