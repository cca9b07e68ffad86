#!/bin/bash
# The test command: sets everything up on a fresh Debian machine, builds
# both targets (the i686 one only its programs) and runs every test of the
# x86_64 build under Wine, each test program alone in a slot of a pool of
# virtual displays and Wine servers. Ends by printing where the time went.
# Extra arguments go to ctest.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"

timings=()
phase_start=$(date +%s.%N)
phase_end() {
  local now
  now=$(date +%s.%N)
  timings+=("$(awk -v a="$phase_start" -v b="$now" -v n="$1" 'BEGIN { printf "%-22s %7.1f s", n, b - a }')")
  phase_start=$now
}

scripts/setup.sh
phase_end "set-up"
# The two targets' libraries build side by side: their configure scripts
# run on one core each.
scripts/deps.sh x86_64 &
deps_x86_64=$!
scripts/deps.sh i686
wait $deps_x86_64
phase_end "dependencies"

source scripts/cache-env.sh
command -v ccache >/dev/null && ccache -z >/dev/null

# QLV_BUILD_JOBS caps the build's parallel jobs (several clones building at
# once on one machine); the default is one per core.
JOBS=${QLV_BUILD_JOBS:-$(nproc)}
echo "test: building x86_64"
scripts/configure.sh x86_64 -DQLV_TESTS=ON
cmake --build build/x86_64 -j "$JOBS"
phase_end "build x86_64"
# The 32-bit build is a check that the programs compile and link; nothing
# runs it here, so it is not optimised (the optimiser's own warnings come
# from the x86_64 build, which is), and the layers' link check is the
# x86_64 build's.
echo "test: building i686 (programs)"
scripts/configure.sh i686 -DQLV_TESTS=OFF -DQLV_LAYER_LINK_CHECK=OFF \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG" -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -DNDEBUG"
cmake --build build/i686 -j "$JOBS"
phase_end "build i686"
ccache_line=$(ccache -s 2>/dev/null | grep -iE '^ *(hits|cacheable calls|misses)' | tr -s ' ' | paste -sd';' || true)

source scripts/wine-env.sh
# Tests wait on their windows' messages as much as on the processor: more
# slots than cores keeps the processor busy.
TEST_JOBS=${QLV_TEST_JOBS:-$((JOBS * 2 > 4 ? JOBS * 2 : 4))}
trap 'pool_stop; wine_stop' EXIT
pool_start "$TEST_JOBS"
phase_end "test pool"

echo "test: running the x86_64 tests under Wine ($TEST_JOBS at once)"
junit=$ROOT/build/x86_64/test-output/last-run.xml
mkdir -p "$(dirname "$junit")"
status=0
# Tests that are not Windows programs (the uninstaller's user run) get a
# display of their own too. A test program that Wine's loader failed to
# start is started again by scripts/wine-run.sh (it says so in the log);
# every other failure is a failure.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build/x86_64 -j "$TEST_JOBS" --output-on-failure --output-junit "$junit" "$@" || status=$?
phase_end "tests"

echo
echo "test: where the time went"
printf '  %s\n' "${timings[@]}"
[ -n "$ccache_line" ] && echo "  compiler cache: $ccache_line"
if [ -f "$junit" ]; then
  echo "test: the 15 slowest tests"
  python3 - "$junit" <<'PY'
import sys, xml.etree.ElementTree as ET
cases = [(float(c.get("time", 0)), c.get("name")) for c in ET.parse(sys.argv[1]).iter("testcase")]
for t, name in sorted(cases, reverse=True)[:15]:
    print(f"  {t:7.1f} s  {name}")
print(f"  {len(cases)} tests, {sum(t for t, _ in cases):.0f} s of test time")
PY
fi
exit $status
