#!/bin/bash
# Installs the Debian packages that building, running and testing need.
# Safe to run again: it only calls apt when something is missing.
set -euo pipefail

PACKAGES=(
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix mingw-w64-tools
  cmake make ninja-build ccache python3 nasm dpkg-dev
  wine64 xvfb xauth fonts-liberation2 fonts-liberation fonts-crosextra-carlito fonts-crosextra-caladea
  fonts-dejavu-core fonts-dejavu-extra fonts-wqy-microhei ghostscript
  googletest unicode-data iso-codes hyphen-en-us hyphen-de netpbm
  tango-icon-theme
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

# Source packages of the dependencies are fetched with apt-get source, which
# needs deb-src entries.
enable_deb_src() {
  local changed=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -e "$f" ] || continue
    if grep -q '^Types: deb$' "$f"; then
      sed -i 's/^Types: deb$/Types: deb deb-src/' "$f"; changed=1
    fi
  done
  if [ -f /etc/apt/sources.list ] && grep -q '^deb ' /etc/apt/sources.list \
     && ! grep -q '^deb-src ' /etc/apt/sources.list; then
    sed -n 's/^deb /deb-src /p' /etc/apt/sources.list >> /etc/apt/sources.list; changed=1
  fi
  echo $changed
}

need_update=$(enable_deb_src)
if [ "${#missing[@]}" -gt 0 ] || [ "$need_update" = 1 ] || [ ! -e /var/lib/apt/lists/lock ] \
   || ! ls /var/lib/apt/lists/*Sources* >/dev/null 2>&1; then
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  if [ "${#missing[@]}" -gt 0 ]; then
    echo "setup: installing ${missing[*]}"
    apt-get install -y -q "${missing[@]}"
  fi
fi
