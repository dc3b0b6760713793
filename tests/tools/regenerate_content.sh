#!/usr/bin/env bash
# The content tools make exactly the files the repository holds: every tool runs in a scratch
# copy of tools/, content/ and packaging/, and the copy must come out byte for byte the same.
# A tool changed without its files regenerated, or a generated file edited by hand, fails here.
set -euo pipefail
src="$(cd "$(dirname "$0")/../.." && pwd)"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp -r "$src/tools" "$src/content" "$src/packaging" "$scratch/"
rm -rf "$scratch"/tools/__pycache__ "$scratch"/tools/*/__pycache__
for tool in make_textures make_icons make_sounds make_run_content make_menu_content make_ad_cards; do
  python3 "$scratch/tools/$tool.py" >"$scratch/$tool.log" 2>&1 || { cat "$scratch/$tool.log"; echo "FAILED: $tool"; exit 1; }
done
status=0
for dir in content packaging; do
  diff -rq -x __pycache__ "$src/$dir" "$scratch/$dir" || status=1
done
[ "$status" -eq 0 ] || echo "the files above differ from what the tools make: rerun the tools (README: Contributing)"
exit "$status"
