#!/bin/bash
# Configures the build folder of one target, as the test and run commands
# both want it: the dependency prefix of the user's cache, the compiler
# cache, the emulator that runs Windows programs, warnings as errors and no
# debug information (a program with it starts several times slower under
# Wine). Extra arguments go to cmake.
#   usage: scripts/configure.sh x86_64|i686 [cmake options]
set -euo pipefail
ARCH=${1:?usage: configure.sh x86_64|i686 [cmake options]}
shift
ROOT=$(cd "$(dirname "$0")/.." && pwd)
# The compiler cache is shared by every clone of the machine; it hits across
# clones because paths below the clone are hashed relative to it. Its
# settings go into the launcher, so that a build started by hand uses them.
source "$ROOT/scripts/cache-env.sh"
launcher=()
if command -v ccache >/dev/null; then
  run="env;CCACHE_DIR=$CCACHE_DIR;CCACHE_BASEDIR=$ROOT;CCACHE_SLOPPINESS=$CCACHE_SLOPPINESS;CCACHE_MAXSIZE=$CCACHE_MAXSIZE;ccache"
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER="$run" -DCMAKE_CXX_COMPILER_LAUNCHER="$run")
fi
cmake -S "$ROOT" -B "$ROOT/build/$ARCH" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/cmake/toolchain-$ARCH.cmake" \
  -DQLV_DEPS="$("$ROOT/scripts/deps.sh" --prefix "$ARCH")" \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" \
  "${launcher[@]}" \
  -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/scripts/wine-run.sh" -DQLV_WERROR=ON "$@" >/dev/null
