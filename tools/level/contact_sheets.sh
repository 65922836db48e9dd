#!/usr/bin/env bash
# Draws the contact sheets of the shipped boards: each level's screenshot through the GL back end
# (under Xvfb when there is no display), fifty boards a sheet, into docs/levels-sheet-<k>.png.
#   tools/level/contact_sheets.sh [build folder]     (default build/default)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$root/build/default}"
[ -n "${DISPLAY:-}" ] || exec xvfb-run -a "$0" "$build"
shots="$(mktemp -d)"
trap 'rm -rf "$shots"' EXIT
cd "$root"
for src in levels/*.json; do
    n="$(basename "$src" .json)"
    "$build/app/parking" --level "$n" --frames 150 --screenshot "$shots/level-$n.png" >/dev/null 2>&1 ||
        echo "level $n: no screenshot" >&2
done
for k in 1 2 3 4; do
    files=()
    for n in $(seq $(((k - 1) * 50 + 1)) $((k * 50))); do
        [ -f "$shots/level-$n.png" ] && files+=("$shots/level-$n.png")
    done
    [ ${#files[@]} -gt 0 ] && "$build/tools/level_tool" --sheet "docs/levels-sheet-$k.png" "${files[@]}"
done
