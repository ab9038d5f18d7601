#!/usr/bin/env bash
# Formats the C++ sources of the tree with clang-format (.clang-format);
# with --check only reports files that differ and fails if there are any.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h')
if [ "${1:-}" = "--check" ]; then
  clang-format --dry-run --Werror "${files[@]}" 2>&1 | grep -E "^[^ ].*: (error|warning)" | cut -d: -f1 | sort -u \
    | sed 's/^/needs clang-format: /' || true
  clang-format --dry-run --Werror "${files[@]}" >/dev/null 2>&1 || { echo "format: run scripts/format.sh"; exit 1; }
  echo "format: ${#files[@]} files as .clang-format has them"
else
  clang-format -i "${files[@]}"
fi
