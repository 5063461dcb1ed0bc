#!/usr/bin/env bash
# scripts/web-libs against stand-in libraries: tiny CMake projects in a cache of their own, built
# by the real cmake behind a stand-in emscripten. A stand-in made to fail (at its configuration
# or at its build) must fail the script and leave the cache unmarked, with its log kept.
#   tests/scripts/web_libs.sh REPOSITORY
set -euo pipefail
repo=$(cd "$1" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
real_cmake=$(command -v cmake)

mkdir -p "$tmp/bin"
printf '#!/bin/sh\n[ "$1" = -dumpversion ] && echo 3.1.6\n' >"$tmp/bin/emcc"
printf '#!/bin/sh\nexec "$@"\n' >"$tmp/bin/emcmake"
printf '#!/bin/sh\necho "$*" >>"%s/cmake.calls"\nexec "%s" "$@"\n' "$tmp" "$real_cmake" \
  >"$tmp/bin/cmake"
chmod +x "$tmp/bin/"*
export PATH="$tmp/bin:$PATH"

# Each stand-in installs what the game's build reads from its library.
declare -A installs=([libsdl2]="lib/libSDL2.a lib/cmake/SDL2"
  [box2d]="lib/libbox2d.a lib/cmake/box2d" [freetype]="lib/libfreetype.a include/freetype2"
  [libsdl2-mixer]="lib/libSDL2_mixer.a lib/cmake/SDL2_mixer"
  [libsdl2-image]="lib/libSDL2_image.a lib/cmake/SDL2_image"
  [libsdl2-ttf]="lib/libSDL2_ttf.a lib/cmake/SDL2_ttf")
sources=(libsdl2 box2d libsdl2-mixer libsdl2-image freetype libsdl2-ttf)

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

# A fresh cache whose source package NAME fails at STEP (configure or build), if given.
new_cache() {  # CACHE [NAME STEP]
  local cache=$1 s dir
  for s in "${sources[@]}"; do
    dir="$cache/src/$s/$s-1.0"
    mkdir -p "$dir"
    cat >"$dir/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.16)
project(standin NONE)
if(EXISTS \${CMAKE_CURRENT_SOURCE_DIR}/fails-at-configure)
  message(FATAL_ERROR "stand-in $s made to fail")
endif()
if(EXISTS \${CMAKE_CURRENT_SOURCE_DIR}/fails-at-build)
  add_custom_target(broken ALL COMMAND \${CMAKE_COMMAND} -E echo "stand-in $s made to fail"
                    COMMAND \${CMAKE_COMMAND} -E false)
endif()
foreach(file ${installs[$s]})
  install(CODE "file(WRITE \\\${CMAKE_INSTALL_PREFIX}/\${file} built)")
endforeach()
CMAKE
    echo "$dir" >"$cache/src/$s.dir"
  done
  if [ $# -eq 3 ]; then touch "$cache/src/$2/$2-1.0/fails-at-$3"; fi
}

run() {  # CACHE: runs the script on it; its status in $status, its output in CACHE.out/.err
  local cache=$1
  status=0
  BL_WEB_CACHE=$cache BL_JOBS=${jobs:-3} "$repo/scripts/web-libs" >"$cache.out" 2>"$cache.err" ||
    status=$?
}

prefix_of() { echo "$1/emscripten-3.1.6_libsdl2-1.0_box2d-1.0_libsdl2-mixer-1.0_libsdl2-image-1.0_freetype-1.0_libsdl2-ttf-1.0"; }

# Any one library failing, early or late, at its configuration or its build.
for broken in "box2d configure" "libsdl2 build" "libsdl2-mixer configure" "libsdl2-ttf build"; do
  set -- $broken
  cache="$tmp/broken-$1-$2"
  new_cache "$cache" "$1" "$2"
  run "$cache"
  prefix=$(prefix_of "$cache")
  [ "$status" -ne 0 ] || fail "$broken: the script passed"
  [ ! -e "$prefix/.complete" ] || fail "$broken: the cache was marked complete"
  grep -qs "stand-in $1 made to fail" "$cache"/build-*/*.log || fail "$broken: its log is gone"
  grep -q "stand-in $1 made to fail" "$cache.err" || fail "$broken: the log's end was not shown"
  [ ! -s "$cache.out" ] || fail "$broken: a prefix was printed: $(cat "$cache.out")"
done
# Mended, the next run builds it all.
rm "$cache/src/libsdl2-ttf/libsdl2-ttf-1.0/fails-at-build"
run "$cache"
[ "$status" -eq 0 ] && [ -e "$prefix/.complete" ] || fail "mended, the libraries were not built"

# All built: the prefix printed and marked, everything installed, every compile with BL_JOBS.
cache="$tmp/good"
new_cache "$cache"
: >"$tmp/cmake.calls"
jobs=5 run "$cache"
prefix=$(prefix_of "$cache")
[ "$status" -eq 0 ] || fail "a good build failed: $(cat "$cache.err")"
[ "$(cat "$cache.out")" = "$prefix" ] || fail "printed '$(cat "$cache.out")', not the prefix"
[ -e "$prefix/.complete" ] || fail "a good build was not marked complete"
for s in "${sources[@]}"; do
  for file in ${installs[$s]}; do
    [ -e "$prefix/$file" ] || fail "$s is not installed ($file)"
  done
done
[ -z "$(ls -d "$cache"/build-* 2>/dev/null)" ] || fail "a good build left its working folder"
builds=$(grep -c -- '^--build ' "$tmp/cmake.calls")
[ "$builds" -eq 6 ] && [ "$(grep -c -- '^--build .* -j5$' "$tmp/cmake.calls")" -eq 6 ] ||
  fail "compiles ran with other jobs than BL_JOBS: $(grep -- '^--build ' "$tmp/cmake.calls")"

# A complete cache is trusted as it is...
: >"$tmp/cmake.calls"
run "$cache"
[ "$status" -eq 0 ] && [ ! -s "$tmp/cmake.calls" ] || fail "a complete cache was built again"
# ...but not one that lacks a library.
rm "$prefix/lib/libSDL2_ttf.a"
run "$cache"
[ "$status" -eq 0 ] && [ -e "$prefix/lib/libSDL2_ttf.a" ] ||
  fail "a cache without SDL2_ttf was trusted: $(cat "$cache.err")"
grep -q "lacks sdl2_ttf" "$cache.err" || fail "the rebuild did not say why"

# Two builds on one cache at once: one waits for the other, which builds it once.
cache="$tmp/shared"
new_cache "$cache"
: >"$tmp/cmake.calls"
(BL_WEB_CACHE=$cache BL_JOBS=2 "$repo/scripts/web-libs" >"$tmp/first.out" 2>"$tmp/first.err") &
first=$!
(BL_WEB_CACHE=$cache BL_JOBS=2 "$repo/scripts/web-libs" >"$tmp/second.out" 2>"$tmp/second.err") &
second=$!
wait $first || fail "the first of two builds failed: $(cat "$tmp/first.err")"
wait $second || fail "the second of two builds failed: $(cat "$tmp/second.err")"
[ "$(cat "$tmp/first.out")" = "$(prefix_of "$cache")" ] &&
  [ "$(cat "$tmp/second.out")" = "$(prefix_of "$cache")" ] || fail "two builds printed other prefixes"
[ "$(grep -c -- '^--install ' "$tmp/cmake.calls")" -eq 6 ] || fail "two builds built twice"
cat "$tmp/first.err" "$tmp/second.err" | grep -q "waiting for another build" ||
  fail "neither of two builds waited for the other"

# A number of jobs that is not one.
cache="$tmp/jobs"
new_cache "$cache"
jobs=many run "$cache"
[ "$status" -eq 2 ] || fail "BL_JOBS=many ended with status $status"

if [ "$failures" -gt 0 ]; then
  echo "web_libs: $failures failures" >&2
  exit 1
fi
echo "web_libs: all passed"
