#!/usr/bin/env bash
# Fails when the firmware library calls the heap, throws, or defines writable global data:
# every byte of mutable state must live in the device record.
set -euo pipefail
lib="$1"
status=0

heap=$(nm -C --undefined-only "$lib" 2>/dev/null |
       grep -E ' (malloc|calloc|realloc|free|operator new|operator delete|__cxa_allocate_exception|__cxa_throw)\b' || true)
if [ -n "$heap" ]; then
    echo "firmware uses the heap or exceptions:"
    echo "$heap"
    status=1
fi

# Data objects in writable sections (.data, .bss); tables of function pointers land in
# .data.rel.ro, which is read-only once loaded.
data=$(objdump -t -C "$lib" 2>/dev/null |
       awk '$0 ~ / O / && $0 ~ /[[:space:]]\.(data|bss|tbss|tdata)/ && $0 !~ /\.data\.rel\.ro/' || true)
if [ -n "$data" ]; then
    echo "firmware defines mutable global data outside the device record:"
    echo "$data"
    status=1
fi

[ $status -eq 0 ] && echo "firmware: no heap, no exceptions, no mutable globals"
exit $status
