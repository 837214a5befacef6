#!/usr/bin/env bash
# Formats our C++ sources with the repository's .clang-format (clang-format 14, Debian 12).
#   bash scripts/format.sh           rewrites every file that differs
#   bash scripts/format.sh --check   changes nothing; lists the files that differ and fails if any
set -euo pipefail
cd "$(dirname "$0")/.."
folders=(engine game app tools tests bench fuzz)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${folders[@]/%//*.h}" "${folders[@]/%//*.hpp}" "${folders[@]/%//*.cpp}")
else
  mapfile -t files < <(find "${folders[@]}" -type f \( -name '*.h' -o -name '*.hpp' -o -name '*.cpp' \) 2>/dev/null | sort)
fi
if [ "${1:-}" = "--check" ]; then
  bad=()
  for f in "${files[@]}"; do
    clang-format --dry-run --Werror "$f" >/dev/null 2>&1 || bad+=("$f")
  done
  if [ ${#bad[@]} -gt 0 ]; then
    printf 'format: %s differs from .clang-format\n' "${bad[@]}" >&2
    echo "format: ${#bad[@]} of ${#files[@]} files differ; bash scripts/format.sh rewrites them" >&2
    exit 1
  fi
  echo "format: ${#files[@]} files follow .clang-format"
else
  clang-format -i "${files[@]}"
fi
