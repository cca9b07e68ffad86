#!/bin/bash
# The test command: sets everything up on a fresh Debian machine, builds
# both targets and runs every test of the x86_64 build under Wine on a
# virtual display of its own.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

scripts/setup.sh
scripts/deps.sh x86_64
scripts/deps.sh i686

JOBS=$(nproc)
for arch in x86_64 i686; do
  cmake -S . -B "build/$arch" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/cmake/toolchain-$arch.cmake" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$ROOT/scripts/wine-run.sh" -DQLV_WERROR=ON >/dev/null
  echo "test: building $arch"
  cmake --build "build/$arch" -j "$JOBS"
done

source scripts/wine-env.sh
# A wineserver started under another display must not be reused.
wine_stop
trap wine_stop EXIT
echo "test: running the x86_64 tests under Wine"
# A test program that Wine fails to start (rare, seen under load) gets one
# more start; a test that fails for itself fails both times.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/x86_64 -j "$JOBS" --output-on-failure --repeat until-pass:2 "$@"
