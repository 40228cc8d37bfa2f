#!/usr/bin/env bash
# Every shell script of the source tree passes shellcheck (each deliberate
# exception is a directive in the script, with its reason), and none names a
# fixed path under /tmp, where another user could plant a link first:
# temporary files come from mktemp.
#   bash shellcheck_check.sh SOURCE_DIR [SHELLCHECK]
set -euo pipefail
cd "$1"
scripts=()
while IFS= read -r -d '' file; do
  case $file in
    *.sh) scripts+=("$file") ;;
    *) head -n 1 "$file" | grep -qE '^#!.*\b(ba)?sh\b' && scripts+=("$file") ;;
  esac
done < <(find . \( -path ./.git -o -path './build*' \) -prune -o -type f \( -name '*.sh' -o -perm -u+x -o -path './.ci/*' \) -print0)
[ ${#scripts[@]} -gt 0 ] || { echo "no shell script found under $PWD"; exit 1; }
status=0
"${2:-shellcheck}" --external-sources "${scripts[@]}" || status=1
# Comments aside. The check of planted links works in a /tmp of its own,
# mounted in a namespace of its own.
if grep -nE '^[^#]*(^|[^[:alnum:]_.$])(/tmp|/dev/shm)/' "${scripts[@]}" | grep -v '^\./tests/scripts/temporary_files_check\.sh:'; then
  echo "a fixed path under /tmp: use mktemp"
  status=1
fi
[ "$status" -eq 0 ] && echo "${#scripts[@]} shell scripts, shellcheck clean, no fixed path under /tmp"
exit "$status"
