#!/usr/bin/env bash
# Every C++ source of the tree is as the tree's own .clang-format lays it out.
#   bash format_check.sh SOURCE_DIR CLANG_FORMAT
set -euo pipefail
cd "$1"
sources=()
while IFS= read -r -d '' file; do sources+=("$file"); done < <(
  find core ui tests bench \( -path './build*' \) -prune -o -type f \( -name '*.cpp' -o -name '*.h' \) -print0)
[ ${#sources[@]} -gt 0 ] || { echo "no C++ source found under $PWD"; exit 1; }
off=()
for file in "${sources[@]}"; do
  "$2" --style=file --dry-run "$file" 2>&1 | grep -q . && off+=("$file")
done
if [ ${#off[@]} -gt 0 ]; then
  printf 'not laid out as .clang-format says (clang-format -i FILE mends it):\n'
  printf '  %s\n' "${off[@]}"
  exit 1
fi
echo "${#sources[@]} C++ sources, all as .clang-format lays them out"
