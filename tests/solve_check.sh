#!/usr/bin/env bash
# The command line that computes, run as a user runs it, with no display at
# all: every golden listing of tests/golden comes out of
# «lorvena --solve ITEM --a … [--b …]» byte for byte on standard output, in
# lines ended by "\n" (by CR LF from the Windows console twin), with status
# 0 and nothing on standard error; the designed *, + and - and the
# separator too; what cannot be computed gives the window's message or a
# Russian one on standard error, status 2 and nothing on standard output;
# --latex gives the solution as LaTeX that compiles.
#   bash solve_check.sh GOLDEN_DIR PROGRAM [ARGUMENT...]
# PROGRAM and its arguments start the program: lorvena, or the Windows
# build's emulator and lorvena-cli.exe.
set -uo pipefail
locale=
golden_dir=$1
shift
program=("$@")
crlf=false
case ${program[-1]} in *.exe) crlf=true ;; esac
failures=0
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

# Runs the program with the arguments given, no display and no platform
# named (in the locale $locale, where set), leaving standard output in
# $work/out, standard error in $work/err and the status in $status. Wine
# keeps its own display.
solve() {
  status=0
  if $crlf; then
    "${program[@]}" "$@" > "$work/out" 2> "$work/err" || status=$?
    # Wine on a busy machine now and then starts nothing (status 53, or 1,
    # not a byte written; the program itself never fails without a word):
    # once more, said so.
    if [ "$status" -ne 0 ] && [ ! -s "$work/out" ] && [ ! -s "$work/err" ]; then
      echo "note: Wine ran nothing for lorvena $* (status $status); once more"
      status=0
      "${program[@]}" "$@" > "$work/out" 2> "$work/err" || status=$?
    fi
  else
    env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM ${locale:+"LC_ALL=$locale"} "${program[@]}" "$@" \
      > "$work/out" 2> "$work/err" || status=$?
  fi
}

# Text as the program writes it: lines ended by "\n", or CR LF.
as_written() {
  if $crlf; then sed 's/$/\r/'; else cat; fi
}

# expected-stdout-file args...: status 0, standard output byte for byte,
# standard error empty.
expect_listing() {
  local expected=$1
  shift
  solve "$@"
  if [ "$status" -ne 0 ] || ! cmp -s "$expected" "$work/out" || [ -s "$work/err" ]; then
    echo "FAIL: lorvena $*: status $status (expected 0)"
    diff <(sed 's/\r$/\\r/' "$expected") <(sed 's/\r$/\\r/' "$work/out") | head -n 10
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
}

# A golden listing: its CR LF lines as the program writes them to a
# terminal, and a line break after the last.
covered=()
golden() {  # name args...
  local name=$1
  shift
  covered+=("$name")
  { tr -d '\r' < "$golden_dir/$name.txt"; echo; } | as_written > "$work/expected"
  expect_listing "$work/expected" --separator , "$@"
}

# The cases of the golden tests (ExactOperationsTest.cpp,
# NewOperationsTest.cpp, StepCheckTest.cpp), each typed as on the command
# line: the same cell texts, each listing with "," as its separator.
golden det_1x1 --solve det --a "-7/3"
golden det_2x2 --solve det --a "1 2; 3 4"
golden det_3x3 --solve det --a "2 -1 0,5; 1/3 3 1; 4 0 -2"
golden det_4x4_swap --solve det --a "0 2 1 3; 1 1 0 2; 2 0 1 1; 1 3 2 0"
golden det_5x5_singular --solve det --a "1 2 3 4 5; 2 4 6 8 10; 0 1 0 1 0; 1 0 1 0 1; 3 1 4 1 5"
golden det_4x4_zero_row --solve det --a "1 2 3 4; 0 0 0 0; 5 6 7 8; 9 1 2 3"
golden det_4x4_zero_column --solve det --a "1 2 3 0; 4 5 6 0; 7 8 1 0; 2 3 4 0"
golden det_4x4_no_pivot --solve det --a "1 2 3 4; 2 4 7 9; 3 6 1 2; 1 2 5 1"
golden det_2x2_fractions --solve det --a "5/2 -1/2; 1 1"
golden inverse_1x1 --solve "A^-1" --a "0,25"
golden inverse_2x2 --solve "A^-1" --a "1 2; 3 4"
golden inverse_3x3 --solve "A^-1" --a "2 0 1; 1 3 2; 1 1 2"
golden inverse_4x4 --solve "A^-1" --a "0 1 2 1; 1 0 1 2; 2 1 0 1; 1 2 1 1"
golden inverse_3x3_singular --solve "A^-1" --a "1 2 3; 4 5 6; 7 8 9"
golden inverse_4x4_singular --solve "A^-1" --a "1 2 0 1; 2 4 1 3; 0 0 1 1; 1 1 1 1"
golden inverse_4x4_no_pivot --solve "A^-1" --a "1 2 0 0; 2 4 1 0; 0 0 1 1; 1 2 0 1"
golden inverse_5x5_singular --solve "A^-1" --a "2 1 0 0 1; 1 3 1 0 0; 0 1 4 1 0; 0 0 1 5 1; 3 4 1 0 1"
golden transpose_2x3 --solve "A^T" --a "1 -2 1/2; 0,5 1E2 0"
golden rank_3x4 --solve rang --a "1 2 1 0; 2 4 0 2; 3 6 1 2"
golden system_unique --solve "A|b" --a "2 1 -1 8; -3 -1 2 -11; -2 1 2 -3"
golden system_unique_fractions --solve "A|b" --a "3 1 1; 1 2 3"
golden system_none --solve "A|b" --a "1 1 2; 2 2 5"
golden system_two_parameters --solve "A|b" --a "1 2 -1 1 3; 2 4 0 1 4; -1 -2 3 -2 -5"
golden system_first_free --solve "A|b" --a "0 1 1 2; 0 1 -1 0"
golden system_last_free --solve "A|b" --a "1 0 5"
golden system_all_free --solve "A|b" --a "0 0 0; 0 0 0"
golden system_homogeneous_family --solve "A|b" --a "1 2 -1 1 0; 2 4 0 1 0; -1 -2 3 -2 0"
golden equation_one_column --solve "A*X=B" --a "1 1 1; 2 -1 1; 1 2 -1" --b "6; 3; 2"
golden equation_two_columns --solve "A*X=B" --a "2 1; 1 3" --b "3 1/2; 4 -2"
golden equation_a_family_and_none --solve "A*X=B" --a "1 2 3; 2 4 6; 1 1 1" --b "6 1; 12 3; 3 0"
golden equation_none --solve "A*X=B" --a "1 2; 2 4" --b "3 1; 6 3"
golden equation_family --solve "A*X=B" --a "1 2; 2 4" --b "3 1; 6 2"
golden equation_zero_column --solve "A*X=B" --a "1 2; 2 4" --b "0 3; 0 6"
golden equation_homogeneous --solve "A*X=B" --a "1 2 3; 2 4 6; 1 1 1" --b "0 0; 0 0; 0 0"
golden cramer_3x3 --solve Крамер --a "1 1 1; 2 -1 1; 1 2 -1" --b "6; 3; 2"
golden cramer_2x2_fractions --solve Крамер --a "1/2 1; 3 -2" --b "1; 0,5"
golden cramer_2x2_lowest_terms --solve Крамер --a "2 1; 1 3" --b "3; 5"
golden cramer_singular --solve Крамер --a "1 2; 2 4" --b "3; 6"
golden cramer_4x4 --solve Крамер --a "2 1 0 1; 1 0 1 0; 0 1 1 1; 1 1 0 2" --b "1; 3; 1; 0"
golden matrix_method_3x3 --solve "A^-1*B" --a "1 1 1; 2 -1 1; 1 2 -1" --b "6; 3; 2"
golden matrix_method_two_columns --solve "A^-1*B" --a "2 1; 1 1" --b "3 1; 2 0"
golden matrix_method_singular --solve "A^-1*B" --a "1 2 3; 4 5 6; 7 8 9" --b "1; 2; 3"
golden expansion_1x1 --solve "det разл." --a "-7/3"
golden expansion_2x2 --solve "det разл." --a "1 2; 3 4"
golden expansion_3x3_row --solve "det разл." --a "2 -1 0,5; 1/3 3 1; 4 0 -2"
golden expansion_4x4_column --solve "det разл." --a "1 0 2 -1; 3 0 1 2; -1 4 0 1; 2 1 1 3"
golden expansion_zero_column --solve "det разл." --a "1 2 0; 3 4 0; 5 6 0"
golden expansion_5x5 --solve "det разл." --a "1 2 0 1 3; 0 1 2 1 1; 2 0 1 3 1; 1 1 1 0 2; 3 1 2 1 0"
golden expansion_6x6 --solve "det разл." --a "2 0 0 0 0 0; 1 -1 0 0 0 0; 0 3 1/2 0 0 0; 1 0 2 1 2 0; 0 1 0 3 1 1; 2 0 1 0 1 2"
golden exact_product_2x3_3x2 --solve "A*B точно" --a "1/2 -1 0; 4 0,2 -3/10" --b "2 1/5; -1/3 0; 1 3"
golden exact_product_inverse --solve "A*B точно" --a "2 0 1; 1 3 2; 1 1 2" --b "2/3 1/6 -1/2; 0 1/2 -1/2; -1/3 -1/3 1"
golden exact_sum --solve "A+B точно" --a "1/2 -1; 0,25 3" --b "-1/3 1; 1/4 -2/3"
golden exact_difference --solve "A-B точно" --a "1/2 -1; 0,25 3" --b "-1/3 1; 1/4 -2/3"
golden step_equal --solve "A ~ B" --a "1 2; 3 4" --b "1 2,0; 6/2 4"
golden step_swap --solve "A ~ B" --a "0 1 2; 1 0 3; 4 -3 8" --b "1 0 3; 0 1 2; 4 -3 8"
golden step_scale --solve "A ~ B" --a "1 2 3; 0 2 -4" --b "1 2 3; 0 1 -2"
golden step_add --solve "A ~ B" --a "1 2 -1; 2 1 3" --b "1 2 -1; 0 -3 5"
golden step_combined --solve "A ~ B" --a "1 1 2; 2 4 -2; 3 1 0" --b "1 2 -1; 0 -1 3; 0 -5 3"
golden step_merged --solve "A ~ B" --a "1 1 1; 2 3 1; 1 2 3" --b "1 1 1; 0 1 -1; 1 1 4"
golden step_augmented_3x4 --solve "A ~ B" --a "2 1 -1 8; -3 -1 2 -11; -2 1 2 -3" --b "2 1 -1 8; 0 1/2 1/2 1; 0 2 1 5"
golden step_augmented_3x4_wrong_entry --solve "A ~ B" --a "2 1 -1 8; 0 1/2 1/2 1; 0 2 1 5" \
  --b "2 1 -1 8; 0 1/2 1/2 1; 0 0 -1 9"
golden step_rank_lost --solve "A ~ B" --a "1 2 3; 0 1 1; 1 0 2" --b "1 2 3; 0 1 1; 1 3 4"
golden step_augmented_3x4_integer --solve "A ~ B" --a "2 1 -1 8; -3 -1 2 -11; -2 1 2 -3" --b "2 1 -1 8; 0 1 1 2; 0 2 1 5"
golden step_integer_elimination --solve "A ~ B" --a "2 3 1 9; 3 -2 4 11; 5 1 -3 4" --b "2 3 1 9; 0 -13 5 -5; 0 -13 -11 -37"
golden step_integer_elimination_wrong_entry --solve "A ~ B" --a "2 3 1 9; 3 -2 4 11; 5 1 -3 4" --b "2 3 1 9; 0 -13 5 -5; 0 -13 -11 -36"
golden step_together --solve "A ~ B" --a "1 2 3; 2 3 1; 3 1 2" --b "1 2 3; 1 1 -2; 1 -2 1"
golden step_together_singular --solve "A ~ B" --a "1 2 3; 3 5 4; 1 0 2" --b "-2 -3 -1; 2 3 1; 1 0 2"
golden step_permutation --solve "A ~ B" --a "1 2 0; 0 1 3; 4 0 1" --b "0 1 3; 4 0 1; 2 4 0"
golden step_left_out --solve "A ~ B" --a "1 2 3; 2 4 6; 0 1 1" --b "1 2 3; 0 1 1"
golden step_left_out_wrong --solve "A ~ B" --a "1 2 3; 0 1 1; 1 0 2" --b "1 2 3; 0 1 1"
golden step_square_slip --solve "A ~ B" --a "1 2 -1; 2 1 3; 0 1 1" --b "1 2 -1; 0 -3 4; 0 1 1"
golden expression_2a_minus_3bt --solve "2A − 3Bᵀ" --a "1 2; 3 4" --b "0 1/2; -1 3"
golden expression_polynomial --solve "A^2 - 3A + 2E" --a "1 2; 3 4" --b "0 1/2; -1 3"
golden expression_det_times_b --solve "det(A)*B + A^-2" --a "1 2; 3 4" --b "0 1/2; -1 3"
golden expression_x_times_a --solve "X*A = B" --a "1 2; 3 4" --b "0 1/2; -1 3"
golden expression_x_times_a_by_gauss --solve "X*A = B" --a "1 0 1; 0 1 1" --b "2 -1 1"
golden eigen_3x3_distinct --solve "λ" --a "2 0 0; 1 3 0; 0 1 -1"
golden eigen_3x3_repeated_two_vectors --solve "λ" --a "2 1 1; 1 2 1; 1 1 2"
golden eigen_3x3_repeated_one_vector --solve "λ" --a "2 1 0; 0 2 0; 0 0 3"
golden eigen_2x2_irrational --solve "λ" --a "1 1; 1 0"
golden eigen_4x4_quartic_split --solve "λ" --a "0 2 0 0; 1 0 0 0; 0 0 0 3; 0 0 1 0"
golden eigen_2x2_complex --solve "λ" --a "1 -2; 1 1"
golden eigen_4x4_cubic --solve "λ" --a "2 0 0 0; 0 0 0 1; 0 1 0 1; 0 0 1 0"

# Every golden listing has its command line above.
for file in "$golden_dir"/*.txt; do
  name=$(basename "$file" .txt)
  if [[ " ${covered[*]} " != *" $name "* ]]; then
    echo "FAIL: the golden listing $name has no command line in $(basename "$0")"
    failures=$((failures + 1))
  fi
done

# Listings that are not golden files: the designed *, + and - (their
# listings as designed, with the separator given, or the locale's), an item
# by its index, a matrix ended by ";".
listing() {  # expected-text args...: the text's lines as the program writes them
  printf '%s\n' "$1" | as_written > "$work/expected"
  shift
  expect_listing "$work/expected" "$@"
}
listing $'+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50' \
  --solve "*" --a "1 2; 3 4" --b "5 6; 7 8"
listing $'\n1,5 | -1 | ' --solve + --a "0,5 1" --b "1 -2" --separator ,
listing $'\n-0.5 | 3 | ' --solve - --a "0.5 1" --b "1 -2" --separator .
listing $'+\n0.5*3 | 11 |     =1.5' --solve 0 --a "0.5" --b "3" --separator .
listing "$(tr -d '\r' < "$golden_dir/det_2x2.txt")" --solve 3 --a "1 2; 3 4;"
# The separator is the locale's when none is given, as in the window.
if ! $crlf; then
  locale=de_DE.UTF-8 listing $'\n1,5 | ' --solve + --a "0,5" --b 1
  locale=C listing $'\n1.5 | ' --solve + --a "0.5" --b 1
fi

# A 6 × 6 inverse of 450-digit entries, whose listing would pass 2 MB: the
# window's one line instead, here on standard error.
seed=7
cells=()
for _ in $(seq 36); do
  digits=1
  for _ in $(seq 450); do
    seed=$(((seed * 1103515245 + 12345) % 2147483648))
    digits+=$((seed / 65536 % 10))
  done
  cells+=("$digits")
done
rows=
for i in 0 1 2 3 4 5; do rows+="${cells[*]:$((i * 6)):6}; "; done

# status expected-stderr args...: nothing on standard output.
refused() {
  local expected=$1 message=$2
  shift 2
  solve "$@"
  printf '%s\n' "$message" | as_written > "$work/expected"
  if [ "$status" -ne "$expected" ] || [ -s "$work/out" ] || ! cmp -s "$work/expected" "$work/err"; then
    echo "FAIL: lorvena $*: status $status (expected $expected)"
    diff <(sed 's/\r$/\\r/' "$work/expected") <(sed 's/\r$/\\r/' "$work/err") | head -n 10
    head -c 300 "$work/out" | sed 's/^/  stdout: /'
    failures=$((failures + 1))
  fi
}
help="Справка: lorvena --help"
args=()
while IFS=$'\t' read -r expected message arguments; do
  [ -n "$expected" ] || continue
  eval "args=($arguments)"
  refused "$expected" "$(printf '%b' "$message")" "${args[@]}"
done <<EOF
2	lorvena: в --a строки разной длины: в строке 1 клеток: 2, в строке 2 — 1	--solve det --a "1 2; 3"
2	lorvena: в --b строки разной длины: в строке 1 клеток: 1, в строке 3 — 2	--solve Крамер --a "1 0 0; 0 1 0; 0 0 1" --b "1; 2; 3 4"
2	lorvena: в --a строка 2 пуста	--solve det --a "1 2;; 3 4"
2	lorvena: в --a нет ни одного числа	--solve det --a " "
2	lorvena: в --a строк: 7, а матрица бывает не больше 6 × 6	--solve rang --a "1; 2; 3; 4; 5; 6; 7"
2	lorvena: в --b столбцов: 7, а матрица бывает не больше 6 × 6	--solve "A*B точно" --a "1" --b "1 2 3 4 5 6 7"
2	lorvena: нет первой матрицы: задайте её в --a, например --a "2 1 -1; 0 1/2 3"	--solve det
2	lorvena: действие «A*X=B» читает и вторую матрицу: задайте её в --b	--solve "A*X=B" --a "1 2; 3 4"
2	lorvena: действие «*» читает и вторую матрицу: задайте её в --b	--solve "*" --a "1 2; 3 4"
2	lorvena: десятичный разделитель --separator — «,» или «.», а не «;»	--solve det --a "1" --separator ";"
2	lorvena: Определитель есть только у квадратной матрицы, а в этой строк: 2, столбцов: 3.	--solve det --a "1 2 3; 4 5 6"
2	lorvena: Матрицы нельзя перемножить: в первой 2 столбца, во второй 1 строка.	--solve "*" --a "1 2" --b "3 4"
2	lorvena: Матрицы разного размера (1 × 2 и 2 × 1) нельзя сложить.	--solve + --a "1 2" --b "3; 4"
2	lorvena: Первая матрица, строка 1, столбец 2: 'x' — не число и не дробь вида 1/3.	--solve det --a "1 x; 3 4"
2	lorvena: Вторая матрица, строка 2, столбец 1: '1/0' — знаменатель дроби равен нулю.	--solve "A^-1*B" --a "1 0; 0 1" --b "1; 1/0"
2	lorvena: '1/2' is not a valid floating point value.\\nПервая матрица, строка 1, столбец 1: дробь. Дроби и точные числа считает действие «A*B точно».	--solve "*" --a "1/2" --b "2"
2	lorvena: '1,5' is not a valid floating point value.\\nВторая матрица, строка 1, столбец 1: не число. Пишите цифры, знак и десятичный разделитель, например -2.5 или 1.5E3.	--solve - --a "1" --b "1,5" --separator .
2	lorvena: лишний аргумент «2»: матрицу пишут в кавычках, --a "1 2; 3 4"\\n$help	--solve det --a 1 2
2	lorvena: неизвестный параметр «--c»\\n$help	--solve det --a 1 --c 2
2	lorvena: после параметра «--b» нужно значение\\n$help	--solve "*" --a 1 --b
1	lorvena: параметр «--a» — только вместе с --solve\\n$help	--a "1 2"
2	lorvena: действие «det» не читает выбранной строки или столбца (--row)	--solve det --a "1 2; 3 4" --row 1
2	lorvena: действие «A^-1» не читает выбранной строки или столбца (--column)	--solve "A^-1" --a "1 2; 3 4" --column 2
2	lorvena: выберите строку (--row) или столбец (--column), не то и другое	--solve "det разл." --a "1 2; 3 4" --row 1 --column 2
2	lorvena: действие «*» не читает выражения (--expression)	--solve "*" --a 1 --b 2 --expression "2A"
2	lorvena: действие «det» не читает выражения (--expression)	--solve det --a 1 --expression "det(A)"
2	lorvena: два разных выражения: «2A» в --solve и «3A» в --expression; задайте одно, или --solve выражение --expression "…"	--solve 2A --a "1 2; 3 4" --expression 3A
2	lorvena: два разных выражения: «A + B» в --solve и «A - B» в --expression; задайте одно, или --solve выражение --expression "…"	--solve "A + B" --a 1 --b 2 --expression "A - B"
2	lorvena: действие «выражение» читает выражение: задайте его в --expression, например --expression "2A - 3B^T"	--solve выражение --a "1 2; 3 4"
2	lorvena: действие «det» не читает выбранной строки или столбца (--line)	--solve det --a "1 2; 3 4" --line best
2	lorvena: выберите линию одним параметром: --line, --row или --column	--solve "det разл." --a "1 2; 3 4" --line row1 --row 1
2	lorvena: --line — «лучшая линия», «строка N» или «столбец N», как в списке окна, или best, rowN, columnN (N от 1 до 6), а не «строка 7»	--solve "det разл." --a "1 2; 3 4" --line "строка 7"
2	lorvena: --line — «лучшая линия», «строка N» или «столбец N», как в списке окна, или best, rowN, columnN (N от 1 до 6), а не «row 2»	--solve "det разл." --a "1 2; 3 4" --line "row 2"
2	lorvena: --line — «лучшая линия», «строка N» или «столбец N», как в списке окна, или best, rowN, columnN (N от 1 до 6), а не «диагональ»	--solve "det разл." --a "1 2; 3 4" --line диагональ
EOF

# --line names the line as the window's selector does, or its ASCII twin:
# the listing is the one --row, --column or no option at all gives.
square="1 0 2 -1; 3 0 1 2; -1 4 0 1; 2 1 1 3"
while IFS=$'\t' read -r value same; do
  eval "args=($same)"
  solve --solve "det разл." --a "$square" "${args[@]}"
  cp "$work/out" "$work/same"
  if [ "$status" -ne 0 ]; then
    echo "FAIL: lorvena --solve \"det разл.\" ${args[*]}: status $status"
    failures=$((failures + 1))
  fi
  expect_listing "$work/same" --solve "det разл." --a "$square" --line "$value"
done <<EOF
лучшая линия	
best	
строка 2	--row 2
row2	--row 2
столбец 3	--column 3
column3	--column 3
EOF

# An unknown item: the message names every item of the table, from «*» to
# «A ~ B» and any after it, and the range of the indexes. A word of letters
# that reads as no expression is a mistyped item's name and is told so.
cr=$'\r'
for item in 99 100 rank Kramer inverse transpose Гаусс; do
  solve --solve "$item" --a "1"
  if [ "$status" -ne 2 ] || [ -s "$work/out" ] ||
     ! grep -qxE "lorvena: неизвестное действие «$item»\. Действия — как в списке окна: «\*», «\+», «-», «det», «A\^-1», «A\^T», «rang», «A\|b», «A\*X=B», «Крамер», «A\^-1\*B», «det разл\.», «A\*B точно», «A\+B точно», «A-B точно», «A ~ B»(, «[^»]+»)*; или номер действия в списке, от 0 до [0-9]+$cr?" "$work/err"; then
    echo "FAIL: lorvena --solve «$item»: status $status (expected 2)"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
done

# A listing past 2 MB gives its result as the window does: the line that
# says the steps are too long, the check's outcome and the answer block.
solve --solve "A^-1" --a "$rows"
if [ "$status" -ne 0 ] ||
   [ "$(head -n 1 "$work/out" | tr -d '\r')" != "Ход решения слишком длинный, чтобы его показать: больше 2 МБ текста. Показан ответ." ] ||
   [ "$(sed -n 2,3p "$work/out" | tr -d '\r' | tr '\n' '|')" != "Проверка сошлась.|Ответ: A^-1 =|" ]; then
  echo "FAIL: lorvena --solve A^-1 past 2 MB: status $status"
  head -n 3 "$work/out" | cut -c1-100 | sed 's/^/  stdout: /'
  failures=$((failures + 1))
fi

# A|b with b given on the right, as the window has it typed: solved as the
# augmented first matrix, and the answer says where b was taken from; an
# item that names no operation is an expression.
cr=$'\r'
solve --solve "A|b" --a "2 1 1; 1 -1 0; 0 1 1" --b "3; 2; 1"
if [ "$status" -ne 0 ] ||
   [ "$(tail -n 1 "$work/out" | tr -d '\r')" != "Внимание: b взят из последнего столбца A; для b справа — «A*X=B»." ]; then
  echo "FAIL: lorvena --solve A|b with --b: status $status, last line $(tail -n 1 "$work/out")"
  failures=$((failures + 1))
fi
# A genuinely unknown letter in an expression keeps the expression's
# message; a word of matrices and functions alone is an expression.
while IFS=$'\t' read -r item letter; do
  solve --solve "$item" --a "1"
  if [ "$status" -ne 2 ] || ! grep -q "^lorvena: Выражение: неизвестная буква «$letter»\.$cr\?$" "$work/err"; then
    echo "FAIL: lorvena --solve \"$item\": status $status (expected 2)"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
done <<EOF
2A + C	C
C	C
2K	K
det(K)	K
EOF
for item in AB detA trA "  ba  " AXE; do
  solve --solve "$item" --a "1" --b "2"
  if grep -q "неизвестное действие" "$work/err"; then
    echo "FAIL: lorvena --solve \"$item\" is taken for an item's name"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
  fi
done

# The expression given apart from the item, by the expression's row's own
# word or with the item saying the same text: the listing of the item alone.
{ tr -d '\r' < "$golden_dir/expression_2a_minus_3bt.txt"; echo; } | as_written > "$work/expected"
for item in выражение "2A − 3Bᵀ" " 2A − 3Bᵀ "; do
  expect_listing "$work/expected" --separator , --solve "$item" --expression "2A − 3Bᵀ" \
    --a "1 2; 3 4" --b "0 1/2; -1 3"
done

# --latex: the same solution as a LaTeX fragment, which compiles in the
# README's minimal document (where pdflatex is given in LORVENA_PDFLATEX)
# and holds that case's answer; *, + and - have none.
latex() {  # answer-piece args...
  local piece=$1
  shift
  solve --latex --separator , "$@"
  if [ "$status" -ne 0 ] || [ -s "$work/err" ] || ! grep -qF -- "$piece" "$work/out"; then
    echo "FAIL: lorvena --latex $*: status $status, no «$piece» in its LaTeX"
    sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
    return
  fi
  [ -n "${LORVENA_PDFLATEX:-}" ] || return 0
  rm -f "$work"/solution.*
  {
    printf '%s\n' '\documentclass{article}' '\usepackage[T2A]{fontenc}' '\usepackage[utf8]{inputenc}' \
      '\usepackage[russian]{babel}' '\usepackage{amsmath}' '\usepackage{amssymb}' '\begin{document}'
    tr -d '\r' < "$work/out"
    printf '%s\n' '\end{document}'
  } > "$work/solution.tex"
  if ! (cd "$work" && "$LORVENA_PDFLATEX" -interaction=nonstopmode -halt-on-error solution.tex > /dev/null 2>&1) ||
     grep -q '^!' "$work/solution.log"; then
    echo "FAIL: the LaTeX of lorvena --latex $* does not compile:"
    grep -A3 '^!' "$work/solution.log" 2> /dev/null | head -n 12
    failures=$((failures + 1))
  fi
}
latex '\frac{68}{3}' --solve det --a "2 -1 0,5; 1/3 3 1; 4 0 -2"
latex '\sim' --solve "A|b" --a "1 2 -1 1 3; 2 4 0 1 4; -1 -2 3 -2 -5"
latex 'x_{2}' --solve Крамер --a "1/2 1; 3 -2" --b "1; 0,5"
latex 'A^{-1}' --solve "A^-1*B" --a "2 1; 1 1" --b "3 1; 2 0"
latex 'Ответ:' --solve "A ~ B" --a "2 1 -1 8; 0 1/2 1/2 1; 0 2 1 5" --b "2 1 -1 8; 0 1/2 1/2 1; 0 0 -1 9"
latex '\lambda' --solve "λ" --a "2 0 0; 1 3 0; 0 1 -1"
latex 'Ответ' --solve выражение --expression "A^2 - 3A + 2E" --a "1 2; 3 4"
exact="«det», «A^-1», «A^T», «rang», «A|b», «A*X=B», «Крамер», «A^-1*B», «det разл.», «A*B точно», «A+B точно», «A-B точно», «A ~ B», «λ»"
for item in "*" + -; do
  refused 2 "lorvena: «$item» пишет ход решения только текстом: LaTeX (--latex) — у точных действий ($exact) и у выражений" \
    --solve "$item" --a 1 --b 2 --latex
done

# A number in a message is written with the run's separator, as the
# listing's numbers are: --separator's, or the locale's ("-": none named).
overflow() {
  printf 'lorvena: Floating point overflow.\nРезультат больше самого большого числа обычной арифметики (около 1%s8E308): уменьшите числа в клетках.' "$1"
}
while IFS=$'\t' read -r place point arguments; do
  [ -n "$place" ] || continue
  if $crlf && [ "$place" != - ]; then continue; fi
  [ "$place" = - ] && place=
  eval "args=($arguments)"
  locale=$place refused 2 "$(overflow "$point")" "${args[@]}"
done <<EOF
C	.	--solve "*" --a 1E308 --b 10
ru_RU.UTF-8	,	--solve "*" --a 1E308 --b 10
C	,	--solve "*" --a 1E308 --b 10 --separator ,
ru_RU.UTF-8	.	--solve "*" --a 1E308 --b 10 --separator .
C	.	--solve + --a "1E308 1" --b "1E308 2"
ru_RU.UTF-8	,	--solve - --a "-1E308" --b "1E308"
-	.	--solve - --a "-1E308" --b "1E308" --separator .
-	,	--solve "*" --a "1E300 1" --b "1E10; 1" --separator ,
EOF

[ "$failures" -eq 0 ] && echo "every golden listing, the designed listings and every refusal came out as they should"
exit $((failures > 0))
