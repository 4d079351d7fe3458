#!/usr/bin/env bash
# The layer check on small trees: a clean one passes, and each kind of fault fails it with a
# line that names the file and the include.
set -u
check="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
fail=0
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# A tree whose includes all point down.
clean() {
  rm -rf "$tmp/tree" && mkdir -p "$tmp/tree" && cd "$tmp/tree" || exit 1
  mkdir -p platform/runtime kit game tools/voice shell curriculum shorts/common shorts/short_1 \
    shorts/short_2 parents app tests/shorts/common tests/shorts/short_1
  printf 'set(TC_FOLDERS\n  platform/runtime\n  kit\n  game\n  tools\n  shell\n  curriculum\n  shorts\n  parents\n  app\n  tests)\n' > CMakeLists.txt
  # A build-time tool may read the game's tables.
  echo '#include "curriculum/table.h"' > tools/voice/check.cpp
  echo '#include "platform/runtime/world.h"' > kit/touch.h
  echo '#include "kit/touch.h"' > game/globals.h
  printf '#include "game/globals.h"\n#include "nlohmann/json.hpp"\n#include <vector>\n' > shell/sound.cpp
  echo '#include "shell/sound.h"' > curriculum/menu.cpp
  echo '#include "curriculum/menu.h"' > shorts/common/base.h
  printf '#include "shorts/common/base.h"\n#include "shorts/short_1/own.h"\n' > shorts/short_1/short_1.cpp
  echo '#include "curriculum/menu.h"' > parents/room.cpp
  echo '#include "parents/room.h"' > app/app.cpp
  printf '#include "shorts/short_1/short_1.h"\n#include "tests/shorts/common/fixture.h"\n' \
    > tests/shorts/short_1/short_1_test.cpp
  echo 'auto k = tc::find_kind("obj_x");' > tests/shorts/common/fixture.h
  echo '// find_kind(name) is the platform'"'"'s' > curriculum/notes.h
}

expect() {  # description expected-exit pattern
  local out got
  out=$("$check" "$tmp/tree" 2>&1)
  got=$?
  if [ "$got" != "$2" ]; then
    echo "FAIL: $1: exit $got, wanted $2"
    echo "$out"
    fail=1
  elif ! printf '%s\n' "$out" | grep -q -- "$3"; then
    echo "FAIL: $1: no line matching '$3' in:"
    echo "$out"
    fail=1
  fi
}

clean
expect "a clean tree" 0 "every include points down"

clean
echo '#include "parents/room.h"' >> shell/sound.cpp
expect "the shell includes the parents' area" 1 'shell/sound.cpp:4: shell includes "parents/room.h"'

clean
echo '#include "curriculum/record.h"' >> game/globals.h
expect "game/ includes a subsystem" 1 'game/globals.h:2: game includes "curriculum/record.h"'

clean
echo '#include "shorts/short_2/short_2.h"' >> shorts/short_1/short_1.cpp
expect "a short includes a sibling" 1 'short_1 includes "shorts/short_2/short_2.h" of short_2'

clean
echo '#include "shorts/short_1/short_1.h"' >> shorts/common/base.h
expect "a shared base includes a short" 1 'a shared base includes "shorts/short_1/short_1.h"'

clean
echo '#include "tests/shorts/short_2/fixture.h"' >> tests/shorts/short_1/short_1_test.cpp
expect "a short's test includes a sibling's fixture" 1 'of short_2'

clean
echo 'auto k = tc::find_kind("obj_short_1_mtPool");' >> curriculum/menu.cpp
expect "a kind looked up by its name" 1 'curriculum/menu.cpp:2: looks a kind up by its name'

[ "$fail" = 0 ] && echo "layer check tests passed"
exit "$fail"
