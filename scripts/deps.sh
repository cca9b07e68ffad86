#!/bin/bash
# Cross-builds the third-party libraries for one Windows target as static
# libraries from Debian's source packages. The prefix lives in the user's
# cache folder (QLV_CACHE, else ~/.cache/qlv), outside any clone, named
# after the target and the hash of this script: every clone on the machine
# shares it, and editing the recipe below builds a new one.
#   usage: scripts/deps.sh x86_64|i686          builds the prefix if missing
#          scripts/deps.sh --prefix x86_64|i686  prints where it is
set -euo pipefail

PRINT_ONLY=0
if [ "${1:-}" = "--prefix" ]; then PRINT_ONLY=1; shift; fi
ARCH=${1:?usage: deps.sh [--prefix] x86_64|i686}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
RECIPE=$(sha256sum "$0" | cut -d' ' -f1)
source "$ROOT/scripts/cache-env.sh"
DEPS=$QLV_CACHE/deps
PREFIX=$DEPS/$ARCH-${RECIPE:0:16}
if [ $PRINT_ONLY = 1 ]; then echo "$PREFIX"; exit 0; fi
SRC=$DEPS/src
WORK=$DEPS/work-$ARCH-$$
HOST=$ARCH-w64-mingw32
STAMP=$PREFIX/.recipe
JOBS=$(nproc)

mkdir -p "$DEPS"
# One build of a target's prefix at a time, whichever clone asks.
exec 7>"$DEPS/$ARCH.lock"
flock 7
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$RECIPE" ]; then
  touch "$PREFIX"  # when it was last used, for the clean-up below
  exit 0
fi

export CC=$HOST-gcc-posix CXX=$HOST-g++-posix AR=$HOST-ar RANLIB=$HOST-ranlib
export CFLAGS="-O2" CXXFLAGS="-O2"

# Debian source package names, in build order.
SOURCES=(zlib expat libpng1.6 libjpeg-turbo tiff giflib libgd2 hyphen)

# Fetches and unpacks one source package into $SRC/<name>. When the newest
# version's source is not in the archive (a security update published as
# binaries only), the newest version whose source can be had is taken.
fetch() {
  local pkg=$1
  [ -d "$SRC/$pkg" ] && return 0
  mkdir -p "$SRC/.dl-$pkg"
  (
    cd "$SRC/.dl-$pkg"
    if ! apt-get source -q "$pkg" >/dev/null 2>&1; then
      local ok=0
      for v in $(apt-cache showsrc "$pkg" | sed -n 's/^Version: //p' | sort -r -V -u); do
        if apt-get source -q "$pkg=$v" >/dev/null 2>&1; then ok=1; break; fi
      done
      [ $ok = 1 ] || { echo "deps: no source of $pkg can be had" >&2; exit 1; }
    fi
  )
  local dir
  dir=$(find "$SRC/.dl-$pkg" -mindepth 1 -maxdepth 1 -type d | head -1)
  ls "$SRC/.dl-$pkg"/*.dsc | head -1 | xargs basename >> "$SRC/VERSIONS"
  mv "$dir" "$SRC/$pkg"
  rm -rf "$SRC/.dl-$pkg"
}

fresh() { rm -rf "$WORK/$1"; mkdir -p "$WORK"; cp -a "$SRC/$1" "$WORK/$1"; cd "$WORK/$1"; }

cmake_dep() {
  cmake -S . -B _build -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$ROOT/scripts/cmake/toolchain-$ARCH.cmake" \
    -DCMAKE_INSTALL_PREFIX="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX;/usr/$HOST" "$@" >/dev/null
  cmake --build _build -j "$JOBS" >/dev/null
  cmake --install _build >/dev/null
}

autotools_dep() {
  ./configure --host="$HOST" --prefix="$PREFIX" --enable-static --disable-shared \
    CPPFLAGS="-I$PREFIX/include" LDFLAGS="-L$PREFIX/lib" "$@" >/dev/null
  make -j "$JOBS" >/dev/null
  make install >/dev/null
}

build_zlib() {
  fresh zlib
  CHOST=$HOST ./configure --static --prefix="$PREFIX" >/dev/null
  make -j "$JOBS" libz.a >/dev/null
  make install >/dev/null
  # minizip is zlib's contrib/minizip, with its Win32 file layer.
  cd contrib/minizip
  mkdir -p "$PREFIX/include/minizip"
  local objs=()
  for f in ioapi unzip zip mztools iowin32; do
    $CC $CFLAGS -I"$PREFIX/include" -c $f.c -o $f.o
    objs+=($f.o)
    cp $f.h "$PREFIX/include/minizip/"
  done
  cp crypt.h "$PREFIX/include/minizip/"
  $AR rcs "$PREFIX/lib/libminizip.a" "${objs[@]}"
}

build_expat() {
  fresh expat
  cd expat
  # Debian's security fixes test "#if XML_DTD == 1"; the template would
  # leave the macros empty.
  sed -i 's/^#cmakedefine XML_DTD$/#define XML_DTD 1/; s/^#cmakedefine XML_NS$/#define XML_NS 1/' \
    expat_config.h.cmake
  cmake_dep -DEXPAT_SHARED_LIBS=OFF -DEXPAT_BUILD_TOOLS=OFF -DEXPAT_BUILD_EXAMPLES=OFF \
    -DEXPAT_BUILD_TESTS=OFF -DEXPAT_BUILD_DOCS=OFF -DEXPAT_BUILD_PKGCONFIG=OFF \
    -DEXPAT_MSVC_STATIC_CRT=OFF -DEXPAT_DTD=ON -DEXPAT_NS=ON
}

build_libpng() {
  fresh libpng1.6
  autotools_dep
}

build_libjpeg() {
  fresh libjpeg-turbo
  cmake_dep -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DCMAKE_INSTALL_LIBDIR="$PREFIX/lib" -DCMAKE_INSTALL_INCLUDEDIR="$PREFIX/include" \
    -DCMAKE_INSTALL_BINDIR="$PREFIX/bin" -DCMAKE_INSTALL_DOCDIR="$PREFIX/share/doc" \
    -DCMAKE_INSTALL_MANDIR="$PREFIX/share/man"
}

build_tiff() {
  fresh tiff
  # zlib and jpeg (also old-style JPEG, which goes through the same jpeg
  # library) only; every optional codec library off.
  cmake_dep -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF \
    -Dtiff-docs=OFF -Dcxx=OFF -Dzlib=ON -Djpeg=ON -Dold-jpeg=ON -Djbig=OFF -Dlzma=OFF \
    -Dzstd=OFF -Dwebp=OFF -Dlerc=OFF -Dlibdeflate=OFF -Dpixarlog=OFF -Djpeg12=OFF \
    -Dtiff-opengl=OFF -Dsphinx=OFF \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DJPEG_LIBRARY="$PREFIX/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$PREFIX/include"
}

build_giflib() {
  fresh giflib
  local objs=()
  for f in dgif_lib egif_lib gifalloc gif_err gif_font gif_hash openbsd-reallocarray quantize; do
    [ -f $f.c ] || continue
    $CC $CFLAGS -c $f.c -o $f.o
    objs+=($f.o)
  done
  $AR rcs "$PREFIX/lib/libgif.a" "${objs[@]}"
  cp gif_lib.h "$PREFIX/include/"
}

build_gd() {
  fresh libgd2
  # Static gd: with NONDLL its header marks nothing dllimport or dllexport.
  cmake_dep -DBUILD_SHARED_LIBS=OFF -DBUILD_STATIC_LIBS=ON -DENABLE_PNG=1 -DENABLE_JPEG=1 \
    -DENABLE_CPP=0 -DCMAKE_C_FLAGS="-O2 -DNONDLL" \
    -DZLIB_LIBRARY="$PREFIX/lib/libz.a" -DZLIB_INCLUDE_DIR="$PREFIX/include" \
    -DPNG_LIBRARY="$PREFIX/lib/libpng16.a" -DPNG_PNG_INCLUDE_DIR="$PREFIX/include" \
    -DJPEG_LIBRARY="$PREFIX/lib/libjpeg.a" -DJPEG_INCLUDE_DIR="$PREFIX/include"
}

build_hyphen() {
  fresh hyphen
  $CC $CFLAGS -c hyphen.c -o hyphen.o
  $CC $CFLAGS -c hnjalloc.c -o hnjalloc.o
  $AR rcs "$PREFIX/lib/libhyphen.a" hyphen.o hnjalloc.o
  cp hyphen.h "$PREFIX/include/"
}

build_googletest() {
  rm -rf "$WORK/googletest"; mkdir -p "$WORK"; cp -a /usr/src/googletest "$WORK/googletest"
  cd "$WORK/googletest"
  cmake_dep -DBUILD_GMOCK=ON -Dgtest_disable_pthreads=OFF -DINSTALL_GTEST=ON
}

mkdir -p "$SRC"
# Fetching shares $SRC between the two targets' runs: serialise it.
exec 9>"$DEPS/.fetch.lock"
flock 9
for s in "${SOURCES[@]}"; do fetch "$s"; done
flock -u 9
exec 9>&-

# Prefixes of other recipes go once unused for some days: until then other
# clones, not yet at this recipe, still build against theirs (they are
# small), and two recipes never take turns removing each other's.
find "$DEPS" -mindepth 1 -maxdepth 1 -type d -name "$ARCH-*" ! -path "$PREFIX" -mtime +3 \
  -exec rm -rf {} +
rm -rf "$PREFIX"
mkdir -p "$PREFIX/lib" "$PREFIX/include"
mkdir -p "$WORK"
for step in zlib expat libpng libjpeg tiff giflib gd hyphen googletest; do
  echo "deps[$ARCH]: $step"
  if ! ( build_$step ) >"$WORK/$step.log" 2>&1; then
    tail -40 "$WORK/$step.log" >&2
    echo "deps[$ARCH]: building $step failed" >&2
    exit 1
  fi
done
cp /usr/share/hyphen/hyph_en_US.dic "$PREFIX/hyph_en_US.dic"
rm -rf "$WORK"
echo "$RECIPE" > "$STAMP"
