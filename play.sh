#!/usr/bin/env bash
# Installs the missing Debian packages, builds the game with everything it shows and says
# (pictures, skeletons, sounds, voice lines, language packs), and starts it in a window.
# Extra arguments go to the game (see: build/bin/twelve-colours --help).
set -euo pipefail
cd "$(dirname "$0")"
. tools/deps.sh
tc_install_deps
cmake -S . -B build -G Ninja >/dev/null
if [ ! -x build/bin/twelve-colours ]; then
  echo "Building the game and drawing its pictures, voices and language packs (the first build takes a few minutes)..."
  (cd build && ninja -j "$(tc_jobs)" twelve-colours)
else
  # A rebuild says nothing unless something fails.
  (cd build && ninja --quiet -j "$(tc_jobs)" twelve-colours) | { grep -v '^ninja: no work to do\.$' || true; }
fi
# Without a sound card, OpenAL's ALSA backend prints a screen of errors before the game says in
# one line that it plays without sound; leave ALSA out where it has no card to open.
if [ -z "${ALSOFT_DRIVERS:-}" ] && ! grep -qs '^ *[0-9]' /proc/asound/cards; then
  export ALSOFT_DRIVERS=-alsa
fi
# A window needs a desktop session; without one SDL would quietly open an invisible window.
headless=0
for a in "$@"; do [ "$a" = "--headless" ] && headless=1; done
if [ "$headless" = 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}${SDL_VIDEODRIVER:-}" ]; then
  echo "error: no display to open the game's window on (neither DISPLAY nor WAYLAND_DISPLAY is set)." >&2
  echo "Start ./play.sh from a desktop session, or run it without a window: ./play.sh --headless --frames 900" >&2
  exit 1
fi
exec build/bin/twelve-colours "$@"
