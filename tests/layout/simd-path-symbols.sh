#!/usr/bin/env bash
# A kernel compiled for AVX2 or AVX-512 must not lend its copy of a shared inline function (a
# standard library or xsimd template the linker merges by name) to the other paths: on a processor
# without that instruction set the merged copy would crash. Every symbol such an object exports
# must be in its path's own namespace.
set -euo pipefail
nm_tool=${NM:-nm}
status=0

for object in "$@"; do
    strays=$("$nm_tool" -C --defined-only "$object" | awk '$2 ~ /^[TWVuiS]$/' \
        | grep -v -e 'Path::' -e 'DW.ref.__gxx_personality_v0' -e ' [a-z0-9]*Kernels$' || true)
    if [[ -n $strays ]]; then
        echo "$object exports symbols outside its path's namespace:"
        echo "$strays"
        status=1
    fi
done

[[ $status == 0 ]] && echo "$# path objects export only their own path's symbols"
exit $status
