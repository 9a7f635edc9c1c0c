#!/usr/bin/env bash
# Writes app/start.order: the application library's functions that a first
# start runs up to its first frame, then those that signing in and drawing
# the home add. The link of data/app.so puts them at the front of its code
# (CMakeLists.txt), so that the pages a start maps hold the start's own code
# rather than their neighbours' from every feature. Run it after changes that
# move much of the start's code: a stale list only costs memory.
#
#   tools/start_order/start_order.sh [build-dir]
#
# Needs valgrind and a sandbox build (BUILD_TESTING not needed); a few
# minutes, most of it the signed-in render under callgrind.
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cmake --build "$build" --target zivra_ruza_qvz app zivra_render

# A fresh profile: every folder the client writes to, inside the work folder.
profile_env() {
  local home=$1
  mkdir -p "$home"/{config,data,cache,state}
  install -d -m 700 "$home/runtime"
  echo QT_QPA_PLATFORM=offscreen HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" XDG_CACHE_HOME="$home/cache" XDG_STATE_HOME="$home/state" \
    XDG_RUNTIME_DIR="$home/runtime"
}
callgrind=(valgrind --tool=callgrind --demangle=no --dump-instr=no --compress-strings=yes)

# shellcheck disable=SC2046
env $(profile_env "$work/first") ZIVRA_APP_CLOSE_AFTER_FIRST_FRAME=1 \
  "${callgrind[@]}" --callgrind-out-file="$work/first.out" "$build/zivra_ruza_qvz" > "$work/first.log" 2>&1
# The render signs in and draws in child processes of its own (one a
# phase); the sandbox's Python stays out.
# shellcheck disable=SC2046
env $(profile_env "$work/home") \
  "${callgrind[@]}" --trace-children=yes --trace-children-skip='*python*' \
  --callgrind-out-file="$work/home.%p.out" "$build/zivra_render" \
  --route /app/home --signed-in --width 600 --height 900 --out "$work/home.png" > "$work/home.log" 2>&1 ||
  { tail -20 "$work/home.log"; exit 1; }

# shellcheck disable=SC2046
python3 tools/start_order/order_from_profiles.py "$work/first.out" $(ls -v "$work"/home.*.out) > "$work/start.order"
mv "$work/start.order" app/start.order
echo "app/start.order: $(wc -l < app/start.order) functions"
