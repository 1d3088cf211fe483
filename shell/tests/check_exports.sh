#!/bin/sh
# Usage: check_exports.sh <dll> <name>... ; each name must be exported undecorated.
dll=$1; shift
table=$(i686-w64-mingw32-objdump -p "$dll") || exit 1
for name in "$@"; do
  printf '%s\n' "$table" | grep -Eq "^[[:space:]]*\[[[:space:]]*[0-9]+\][[:space:]]+${name}\$" || {
    echo "$dll does not export $name by its plain name"; printf '%s\n' "$table" | sed -n '/Export Address/,/^$/p'; exit 1; }
done
echo "exports ok: $*"
