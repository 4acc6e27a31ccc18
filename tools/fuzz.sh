#!/usr/bin/env bash
# Runs one fuzz target for SECONDS seconds: tools/fuzz.sh TARGET SECONDS.
# TARGET is one of the names below, or "all" to run each in turn (two at a
# time) for SECONDS each. Builds the clang fuzz build in build-fuzz/ first
# (with address and undefined-behaviour checks); seeds come from assets/.
# The corpus grows in build-fuzz/corpus/TARGET and crashes land in
# build-fuzz/crashes/TARGET; a crash makes the run fail.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(scene template animation mesh text config wav image store replay)

usage() {
  echo "usage: tools/fuzz.sh TARGET SECONDS   (TARGET: all ${targets[*]})" >&2
  exit 2
}
[ "$#" -eq 2 ] || usage
target=$1 seconds=$2
[[ "$seconds" =~ ^[1-9][0-9]*$ ]] || usage
if [ "$target" != all ] && [[ ! " ${targets[*]} " =~ " $target " ]]; then usage; fi

build=build-fuzz
configure() {
  [ -f $build/CMakeCache.txt ] && return
  local launcher=()
  command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
  cmake -S . -B $build -G Ninja -DCMAKE_BUILD_TYPE=Release -DGRIMFIELD_LINE_TABLES=ON -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_C_COMPILER=clang-14 -DGRIMFIELD_FUZZ=ON -DGRIMFIELD_SANITIZE=address,undefined "${launcher[@]}" \
    ${GRIMFIELD_WERROR:+-DGRIMFIELD_WERROR=$GRIMFIELD_WERROR} >/dev/null
}

# Copies FILES into DIR, each prefixed by PREFIX (the byte some targets
# read first to pick the kind of file).
seed_with() {
  local dir=$1 prefix=$2
  shift 2
  for f in "$@"; do
    [ -f "$f" ] || continue
    { printf '%s' "$prefix"; cat "$f"; } >"$dir/$(basename "$(dirname "$f")")-$(basename "$f")"
  done
}

small_files() {  # the files under DIRS named *.EXT below 64 KiB, so inputs stay quick to run
  local ext=$1
  shift
  find "$@" -name "*.$ext" -size -64k 2>/dev/null | sort
}

store_seed() {
  local db=$1/prefs.db
  rm -f "$db"
  sqlite3 "$db" "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);
    INSERT INTO prefs VALUES('Gold', 0, 45), ('Sensitivity', 1, 0.5), ('Language', 2, 'nl');"
}

make_seeds() {
  local name=$1 dir=$build/seeds/$1
  rm -rf "$dir"
  mkdir -p "$dir"
  case $name in
    scene) seed_with "$dir" "" assets/scenes/*.json tests/data/assets/scenes/*.json ;;
    template) seed_with "$dir" "" assets/templates/*.json tests/data/assets/templates/*.json ;;
    # animation and config: an even first byte is one kind of file, an odd one the other
    animation)
      seed_with "$dir" 0 assets/clips/*.json tests/data/assets/clips/*.json
      seed_with "$dir" 1 assets/animators/*.json tests/data/assets/animators/*.json ;;
    config)
      seed_with "$dir" 0 assets/config/ads.json
      seed_with "$dir" 1 assets/config/game.json tests/data/assets/config/*.json ;;
    mesh) seed_with "$dir" "" assets/meshes/*.json ;;
    text) seed_with "$dir" "" assets/text/*.json tests/data/text/*.json ;;
    wav) mapfile -t files < <(small_files wav assets/sounds); seed_with "$dir" "" "${files[@]}" ;;
    image) mapfile -t files < <(small_files png assets); seed_with "$dir" "" "${files[@]}" ;;
    store) store_seed "$dir" ;;
    # an odd first byte: the target signs the file again after a change
    replay) seed_with "$dir" 1 tests/data/replays/*.replay ;;
  esac
}

run_one() {
  local name=$1 corpus=$build/corpus/$1 crashes=$build/crashes/$1
  mkdir -p "$corpus" "$crashes"
  make_seeds "$name"
  echo "fuzz: $name for $seconds s"
  if ! "$build/fuzz/fuzz_$name" -max_total_time="$seconds" -print_final_stats=1 -timeout=10 -rss_limit_mb=2048 \
      -artifact_prefix="$crashes/" "$corpus" "$build/seeds/$name" >"$build/fuzz-$name.log" 2>&1; then
    echo "fuzz: $name FAILED; the input is in $crashes/, the report in $build/fuzz-$name.log" >&2
    tail -n 40 "$build/fuzz-$name.log" >&2
    return 1
  fi
  grep -E "^stat::(number_of_executed_units|peak_rss_mb)|cov: " "$build/fuzz-$name.log" | tail -n 3 | sed "s/^/fuzz: $name: /"
}

# The targets write each input to a file: in memory where there is room.
[ -z "${TMPDIR:-}" ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm

configure
if [ "$target" = all ]; then
  cmake --build $build --target fuzz_all --parallel "$(nproc)"
  status=0
  pids=()
  for name in "${targets[@]}"; do
    run_one "$name" &
    pids+=($!)
    if [ "${#pids[@]}" -ge 2 ]; then
      wait "${pids[0]}" || status=1
      pids=("${pids[@]:1}")
    fi
  done
  for pid in "${pids[@]}"; do wait "$pid" || status=1; done
  exit $status
fi
cmake --build $build --target "fuzz_$target" --parallel "$(nproc)"
run_one "$target"
