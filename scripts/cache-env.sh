# Sourced by the scripts: where the project keeps what outlives a clone (the
# dependency prefixes and the compiler cache), QLV_CACHE or ~/.cache/qlv.
export QLV_CACHE=${QLV_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/qlv}
export CCACHE_DIR=${CCACHE_DIR:-$QLV_CACHE/ccache}
export CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
export CCACHE_MAXSIZE=${CCACHE_MAXSIZE:-8G}
