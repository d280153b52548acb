#!/usr/bin/env bash
# Fails, naming each file, when a C++ source of the tree differs from .clang-format.
#   tools/check-format.sh [ROOT]
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
cd "$root"
format=${CLANG_FORMAT:-clang-format-14}
command -v "$format" >/dev/null || { echo "check-format: $format is missing" >&2; exit 2; }
[ -f .clang-format ] || { echo "check-format: no .clang-format in $root" >&2; exit 2; }
bad=0
while IFS= read -r -d '' f; do
  if ! "$format" --style=file --dry-run --Werror "$f" >/dev/null 2>&1; then
    echo "not formatted: $f"
    bad=$((bad + 1))
  fi
done < <(find . \( -path './build*' -o -path './.git' \) -prune -o \
           -type f \( -name '*.cpp' -o -name '*.h' \) -print0 | sort -z)
if [ "$bad" -ne 0 ]; then
  echo "$bad files differ from .clang-format; run: $format -i --style=file FILE" >&2
  exit 1
fi
echo "every C++ file follows .clang-format"
