#!/usr/bin/env bash
# Builds everything twice and runs every test: an optimised build (the
# system compiler), then a build with AddressSanitizer, LeakSanitizer and
# UndefinedBehaviorSanitizer by clang, so both compilers' warnings are
# errors (the project's default). Then the fuzz targets (saved games, WAV,
# MIDI, the shape table, network messages, the modem link, the console files,
# the breeder store, the move dictionary and the smaller readers) run,
# FUZZ_SECONDS (20) seconds each.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/deps.sh
# BUILD_JOBS=n (or JOBS=n) limits the parallel jobs (all cores by default).
jobs=${BUILD_JOBS:-${JOBS:-$(nproc)}}
# The independent SGF parser that the SGF tests compare with.
(cd tests/tools/sgf_check && npm ci --no-audit --no-fund --silent)

run() {
  local dir=$1; shift
  cmake -S . -B "$dir" -G Ninja "$@"
  cmake --build "$dir" -j "$jobs"
  # GUI tests need a display; xvfb-run gives them one when none is set.
  if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
    xvfb-run -a -s "-screen 0 1280x1024x24" ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  else
    ctest --test-dir "$dir" --output-on-failure -j "$jobs"
  fi
}

run build/release -DCMAKE_BUILD_TYPE=Release
# A leak of ours fails the test that made it; scripts/lsan.supp lists the
# toolkit libraries whose leaks are not ours.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$PWD/scripts/lsan.supp" UBSAN_OPTIONS=print_stacktrace=1 \
  run build/sanitize -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Debug -DSANITIZE=ON -DWITH_BENCH=OFF
# One libFuzzer target per reader of outside bytes (saved games, WAV and
# MIDI files, the shape table, network messages and the link layer's own
# frames, the modem link, console files, "breed.dat", the move dictionary,
# both joseki libraries, "randfile.dat", the settings file, BMP files, the
# version block, the mount table, "who.dat", "prevgame.dat", "lastgame.dat"
# and "comment.lst", the GTP player's commands), each for a bounded time,
# and a probe that a sanitizer's report fails a run.
cmake -S . -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DFUZZ=ON -DWITH_GUI=OFF -DWITH_BENCH=OFF -DFUZZ_SECONDS="${FUZZ_SECONDS:-20}"
cmake --build build/fuzz -j "$jobs" --target vlm_fuzz sav_fuzz sgf_fuzz wave_fuzz midi_fuzz shape_fuzz net_fuzz \
  gmp_fuzz console_files_fuzz breed_fuzz gox_fuzz joseki_fuzz joseki13_fuzz link_fuzz randfile_fuzz profile_fuzz \
  bmp_fuzz version_fuzz mounts_fuzz who_fuzz prevgame_fuzz lastgame_fuzz comment_fuzz gtp_fuzz \
  sanitizer_probe_fuzz
ctest --test-dir build/fuzz -L fuzz --output-on-failure -j 6
