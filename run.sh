#!/usr/bin/env bash
# Railwright Tools: build, test and measure.
#   ./run.sh test    install what is missing, build, run every test (plain and sanitized) and the fuzzers
#   ./run.sh bench   build optimised and run the benchmarks
#   ./run.sh demo    build the command-line player and replay the example sessions into build/demo
# JOBS=N limits the parallel compile and test jobs (default: every processor).
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)
jobs=${JOBS:-$(nproc 2>/dev/null || echo 4)}

packages=(cmake ninja-build g++ clang libclang-rt-14-dev libgtest-dev libgmock-dev libbenchmark-dev
          nlohmann-json3-dev python3 libcurl4-openssl-dev libssl-dev)

ensure_packages() {
  local missing=()
  for p in "${packages[@]}"; do
    dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
  done
  if ((${#missing[@]})); then
    echo "== installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_build() {  # dir, cmake options...
  local dir=$1; shift
  cmake -S "$root" -B "$root/$dir" -G Ninja "$@" >/dev/null
  cmake --build "$root/$dir" -j "$jobs"
}

run_tests() {  # dir
  ctest --test-dir "$root/$1" --output-on-failure -j "$jobs"
}

run_fuzzers() {
  local seconds=${FUZZ_SECONDS:-30}
  configure_build build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRW_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++
  shopt -s nullglob
  local ran=0
  for target in "$root"/build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    local name corpus work
    name=$(basename "$target")
    corpus="$root/fuzz/corpus/${name#fuzz_}"
    work="$root/build/fuzz/corpus-$name"
    mkdir -p "$work"
    echo "== $name for ${seconds}s"
    "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" "$corpus" 2>"$root/build/fuzz/$name.log" \
      || { tail -n 60 "$root/build/fuzz/$name.log"; return 1; }
    ran=$((ran + 1))
  done
  echo "== $ran fuzz targets ran clean"
}

case "${1:-}" in
  test)
    ensure_packages
    echo "== build and test (RelWithDebInfo)"
    configure_build build/release -DCMAKE_BUILD_TYPE=RelWithDebInfo
    run_tests build/release
    echo "== build and test (AddressSanitizer + UndefinedBehaviorSanitizer)"
    configure_build build/asan -DCMAKE_BUILD_TYPE=Debug -DRW_SANITIZE=ON
    ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 run_tests build/asan
    echo "== fuzz"
    run_fuzzers
    echo "== all tests passed"
    ;;
  bench)
    ensure_packages
    configure_build build/bench -DCMAKE_BUILD_TYPE=Release -DRW_BENCH=ON
    shift
    for b in "$root"/build/bench/bench/bench_*; do
      [ -x "$b" ] && "$b" "$@"
    done
    ;;
  demo)
    ensure_packages
    echo "== build the player"
    cmake -S "$root" -B "$root/build/release" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$root/build/release" -j "$jobs" --target railwright-play
    # A fresh folder each time, with the preferences inside it: the user's own are never touched.
    rm -rf "$root/build/demo"
    mkdir -p "$root/build/demo"
    echo "== replay examples/*.session"
    cd "$root"
    build/release/app/railwright-play examples/*.session -o build/demo --prefs-root build/demo/preferences
    echo "== the plans (SVG) and their documents (JSON) are in build/demo:"
    ls -1 build/demo/*.svg build/demo/*.json
    ;;
  *)
    echo "usage: $0 test | bench | demo" >&2
    exit 2
    ;;
esac
