#!/usr/bin/env bash
# The Windows download as a user meets it, under Wine, each in a fresh
# prefix with nothing else installed:
#   zip        unpacked anywhere, the program starts, its window comes up with
#              its caption, Compute and a save work, «Выход» ends it with 0;
#              its console twin lorvena-cli.exe computes a listing;
#   installer  on Windows 10: a silent install puts the files, the Start-menu
#              shortcut and the uninstaller's registry entry in place, the
#              installer and the uninstaller carry the program's icon and
#              version, and the installed program starts and works, its
#              console twin too, at a prompt; installing again over it
#              works; while it runs, installing and uninstalling refuse and
#              leave it whole, and so does uninstalling while another
#              program holds its DLLs; installing into a second folder, which holds
#              another program's other.dll and platforms\other.dll, removes
#              the first copy; one uninstall then leaves nothing of ours and
#              both of those files; on Windows 7 the installer refuses;
#   wizard     the installer's pages clicked through with the keyboard, and
#              the finish page's «Запустить «Лорвену»» starts the program.
#   bash download_check.sh zip|installer|wizard FILE
# DISPLAY must name a display without a window manager.
set -euo pipefail
what=$1
file=$(realpath "$2")
caption="Нахождение произведения  и суммы матриц  и ход решения"
work=$(mktemp -d)
export WINEPREFIX=$work/prefix WINEARCH=win64 WINEDEBUG=-all
unset WINEPATH QT_PLUGIN_PATH
cleanup() {
  wineserver -k 2> /dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  exit 1
}

wineboot -i > /dev/null 2>&1 || true
wineserver -w
drive_c=$WINEPREFIX/drive_c
# Wine links the user's Documents, Desktop and the like to the Unix home
# folder; here they are folders of the prefix, so that a save lands inside
# it, as on Windows.
for link in "$drive_c"/users/*/*; do
  if [ -L "$link" ]; then rm "$link" && mkdir "$link"; fi
done
answer=$drive_c/users/$(id -un)/Documents/1.txt

# The first window captioned exactly NAME, waited for up to TENTHS tenths
# of a second.
window_named() {
  local found
  for _ in $(seq "$2"); do
    found=$(xdotool search --name "^$1\$" 2> /dev/null | head -n 1) || true
    [ -n "$found" ] && { echo "$found"; return 0; }
    sleep 0.1
  done
  return 1
}

# Starts the program at a Windows path and waits for its window, left in
# $window, its process in $program.
start_program() {
  wine "$1" > "$work/program.log" 2>&1 &
  program=$!
  window=$(window_named "$caption" 300) || fail "no window captioned as designed"
  sleep 1
}

# Ends the program through «Выход», the first item of its menu bar, and
# checks that it ended with 0.
quit_program() {
  xdotool mousemove --window "$window" 16 8 click 1
  local status=0
  for _ in $(seq 100); do kill -0 "$program" 2> /dev/null || break; sleep 0.1; done
  kill -0 "$program" 2> /dev/null && fail "«Выход» did not end the program"
  wait "$program" || status=$?
  [ "$status" -eq 0 ] || fail "the program ended with status $status"
}

# Starts the program at a Windows path, computes the start-up matrices and
# saves them with the dialog's defaults, into the user's Documents folder,
# then ends it through its menu.
use_program() {
  rm -f "$answer"
  start_program "$1"
  # Without a window manager Wine shows the client area only: the menu bar
  # on top, «Вычислить» at 32, 648 below it, the diskette at 776, 280.
  local menu=20
  xdotool mousemove --window "$window" 400 $((648 + menu + 15)) click 1
  sleep 0.5
  xdotool mousemove --window "$window" 786 $((280 + menu + 10)) click 1
  local dialog
  dialog=$(window_named "Сохранить" 100) || fail "the save dialog did not open"
  sleep 0.5
  xdotool key --window "$dialog" Return 2> /dev/null
  for _ in $(seq 100); do [ -s "$answer" ] && break; sleep 0.1; done
  local expected
  expected=$(printf '+\r\n0*0 | 11 |     =0\r\n\r\n\r\n' | od -An -tx1)
  [ "$(od -An -tx1 < "$answer" 2> /dev/null)" = "$expected" ] || fail "Documents\\1.txt does not hold the answer"
  sleep 0.5
  quit_program
}

key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\lorvena'
shortcut="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Лорвена.lnk"
# The uninstaller's registry entry, exported (in UTF-16 whatever the
# console's code page), one value a line.
entry() {
  rm -f "$drive_c/entry.reg"
  wine reg export "$key" 'C:\entry.reg' /y > /dev/null 2>&1 || return 1
  iconv -f UTF-16 -t UTF-8 "$drive_c/entry.reg" | tr -d '\r'
}
# Runs a Windows program to its end, leaving its exit status in $status.
run() {
  status=0
  wine "$@" > /dev/null 2>&1 || status=$?
}
# An executable of the download shows, in Explorer, the program's icon (the
# same images as ui/icons/lorvena.ico) and its version information.
carries_identity() {
  rm -rf "$work/icon" && mkdir "$work/icon"
  wrestool -x -t 14 -o "$work/icon" "$1"
  [ "$(icotool -l "$work/icon"/*.ico 2> /dev/null | sed 's/--index=[0-9]* //' | sort)" = "$icon" ] \
    || fail "$2: not the program's icon"
  local strings
  strings=$(wrestool -x --raw -t 16 "$1" | iconv -f UTF-16LE -t UTF-8 | tr '\0' '\n' | grep -v '^$')
  grep -A1 -E '(^|[^A-Za-z])ProductName$' <<<"$strings" | sed -n 2p | grep -qxF "Лорвена" \
    || fail "$2: no version information of the program"
  grep -A1 -E '(^|[^A-Za-z])ProductVersion$' <<<"$strings" | sed -n 2p | grep -qxF "$3" \
    || fail "$2: not version $3"
}
# Runs the installed uninstaller silently in place (_?=), so that its own
# exit status comes back rather than that of starting its copy; leaves it
# in $status. _?= must not be quoted, as Wine quotes an argument with a
# space, so it goes through a batch file, whose lines are run as written.
uninstall_in_place() {
  printf '@"C:\\Program Files\\Lorvena\\uninstall.exe" /S _?=C:\\Program Files\\Lorvena\r\n@exit /b %%errorlevel%%\r\n' \
    > "$drive_c/uninstall-here.bat"
  run cmd /c 'C:\uninstall-here.bat'
  rm -f "$drive_c/uninstall-here.bat"
}
# The console twin at a Windows path computes at a prompt: the listing of
# «--solve det» on standard output in UTF-8 with CR LF lines and status 0;
# a ragged matrix refused on standard error with status 2, nothing on
# standard output.
solves() {
  local status=0
  wine "$1" --solve det --a "1 2; 3 4" > "$work/cli.out" 2> "$work/cli.err" < /dev/null || status=$?
  [ "$status" -eq 0 ] || fail "lorvena-cli.exe --solve det ended with $status: $(cat "$work/cli.err")"
  printf 'A =\r\n1  2\r\n3  4\r\ndet A = 1*4 - 2*3\r\n      = 4 - 6\r\n      = -2\r\nОтвет: det A = -2\r\n' \
    > "$work/cli.expected"
  cmp -s "$work/cli.expected" "$work/cli.out" || fail "lorvena-cli.exe --solve det wrote: $(od -c "$work/cli.out" | head)"
  status=0
  wine "$1" --solve det --a "1 2; 3" > "$work/cli.out" 2> "$work/cli.err" < /dev/null || status=$?
  [ "$status" -eq 2 ] || fail "a ragged matrix: lorvena-cli.exe ended with $status, not 2"
  [ ! -s "$work/cli.out" ] || fail "a ragged matrix: lorvena-cli.exe wrote to standard output"
  printf 'lorvena: в --a строки разной длины: в строке 1 клеток: 2, в строке 2 — 1\r\n' > "$work/cli.expected"
  cmp -s "$work/cli.expected" "$work/cli.err" || fail "a ragged matrix: lorvena-cli.exe said: $(cat "$work/cli.err")"
}

# Every file the download holds, relative to the folder it is in.
listing() { (cd "$1" && find . -type f | LC_ALL=C sort); }

icon=$(icotool -l "$(dirname "$0")/../../ui/icons/lorvena.ico" | sed 's/--index=[0-9]* //' | sort)

case $what in
  zip)
    mkdir -p "$drive_c/Загрузки"
    (cd "$drive_c/Загрузки" && unzip -q "$file")
    folder=$(basename "$file" .zip)
    use_program "C:\\Загрузки\\$folder\\lorvena.exe"
    # Beside it, its console twin: a console program, which computes.
    headers=$(x86_64-w64-mingw32-objdump -p "$drive_c/Загрузки/$folder/lorvena-cli.exe")
    grep -qE '^Subsystem\s+00000003\s+\(Windows CUI\)' <<<"$headers" || fail "lorvena-cli.exe is no console program"
    solves "C:\\Загрузки\\$folder\\lorvena-cli.exe"
    # The guide the about box links to, with its pictures.
    for f in index.html main-window.png save-dialog.png settings-dialog.png about-dialog.png; do
      [ -f "$drive_c/Загрузки/$folder/guide/$f" ] || fail "not in the zip: guide/$f"
    done
    # The developers' README stays in the source.
    [ ! -e "$drive_c/Загрузки/$folder/README.md" ] || fail "the zip carries the developers' README"
    echo "the zip unpacked, ran, computed, saved and quit cleanly"
    ;;
  installer)
    # The Windows the program is made for (a fresh Wine prefix says 7).
    wine winecfg -v win10 > /dev/null 2>&1
    wineserver -w
    run "$file" /S
    [ "$status" -eq 0 ] || fail "the silent install ended with $status"
    dir="$drive_c/Program Files/Lorvena"
    for f in lorvena.exe lorvena-cli.exe Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll uninstall.exe LICENSE.txt guide/index.html guide/main-window.png; do
      [ -f "$dir/$f" ] || fail "not installed: $f"
    done
    installed=$(listing "$dir")
    [ -f "$shortcut" ] || fail "no Start-menu shortcut"
    # Its comment, which the Start menu shows, names what the program does.
    python3 -c 'import sys; sys.exit("проверка шага решения".encode("utf-16-le") not in open(sys.argv[1], "rb").read())' \
      "$shortcut" || fail "the Start-menu shortcut has not the program's comment"
    values=$(entry) || fail "no uninstaller entry in the registry"
    version=$(basename "$file" | sed 's/lorvena-\(.*\)-win64-setup.exe/\1/')
    for line in '"DisplayName"="Лорвена"' "\"DisplayVersion\"=\"$version\"" '"Publisher"="Разработчики Лорвены"' \
                '"DisplayIcon"="C:\\Program Files\\Lorvena\\lorvena.exe,0"' \
                '"InstallLocation"="C:\\Program Files\\Lorvena"' \
                '"UninstallString"="\"C:\\Program Files\\Lorvena\\uninstall.exe\""'; do
      grep -qxF "$line" <<<"$values" || fail "the uninstaller's entry lacks $line"
    done
    grep -qE '^"EstimatedSize"=dword:0000[0-9a-f]{4}$' <<<"$values" || fail "no EstimatedSize in kB"
    carries_identity "$file" "the installer" "$version"
    carries_identity "$dir/uninstall.exe" "the uninstaller" "$version"
    use_program 'C:\Program Files\Lorvena\lorvena.exe'
    rm -f "$answer"
    solves 'C:\Program Files\Lorvena\lorvena-cli.exe'
    # A prompt waits for it and sees its status.
    printf '@"C:\\Program Files\\Lorvena\\lorvena-cli.exe" --solve det --a "1 2; 3" 2> NUL\r\n@exit /b %%errorlevel%%\r\n' \
      > "$drive_c/solve.bat"
    run cmd /c 'C:\solve.bat'
    rm -f "$drive_c/solve.bat"
    [ "$status" -eq 2 ] || fail "at a prompt, a ragged matrix gave errorlevel $status, not 2"
    # The key to three variants, a file a variant, from a loop of cmd's:
    # each waited for, each with its own determinant, n^3 - 4n + 1.
    printf '@for /L %%%%n in (1,1,3) do @"C:\\Program Files\\Lorvena\\lorvena-cli.exe" --solve det --a "%%%%n 2 1; 1 %%%%n 0; 2 1 %%%%n" > C:\\variant-%%%%n.txt\r\n' \
      > "$drive_c/key.bat"
    run cmd /c 'C:\key.bat'
    for n in 1 2 3; do
      [ "$(tail -n 1 "$drive_c/variant-$n.txt" 2> /dev/null)" = "Ответ: det A = $((n * n * n - 4 * n + 1))"$'\r' ] ||
        fail "the loop at a prompt wrote no key to variant $n"
      rm -f "$drive_c/variant-$n.txt"
    done
    rm -f "$drive_c/key.bat"

    # The same version again over it, the program not running.
    run "$file" /S
    [ "$status" -eq 0 ] || fail "installing over the installed copy ended with $status"
    [ "$(listing "$dir")" = "$installed" ] || fail "installing over it changed the files: $(listing "$dir")"

    # While the program runs, Windows keeps its files open: installing and
    # uninstalling refuse (silently: nobody is there to close it), and leave
    # every file, the shortcut and the entry in place.
    start_program 'C:\Program Files\Lorvena\lorvena.exe'
    run "$file" /S
    [ "$status" -ne 0 ] || fail "installing over the running program claimed success"
    uninstall_in_place
    [ "$status" -ne 0 ] || fail "uninstalling the running program claimed success"
    [ "$(listing "$dir")" = "$installed" ] || fail "files went while the program ran: $(listing "$dir")"
    [ -f "$shortcut" ] || fail "the shortcut went while the program ran"
    entry > /dev/null || fail "the registry entry went while the program ran"
    quit_program
    # The console twin holds its own file open as it runs: installing over
    # it refuses too, rather than failing on that one file halfway.
    start_program 'C:\Program Files\Lorvena\lorvena-cli.exe'
    run "$file" /S
    [ "$status" -ne 0 ] || fail "installing over the running console twin claimed success"
    [ "$(listing "$dir")" = "$installed" ] || fail "files went while the console twin ran: $(listing "$dir")"
    quit_program

    # Another program holding the installed DLLs, not lorvena.exe (here a
    # copy of the program elsewhere, loading them through PATH): the
    # uninstaller removes nothing rather than half.
    mkdir -p "$drive_c/Copy"
    cp -r "$dir/lorvena.exe" "$dir/platforms" "$drive_c/Copy/"
    WINEPATH='C:\Program Files\Lorvena' start_program 'C:\Copy\lorvena.exe'
    uninstall_in_place
    [ "$status" -ne 0 ] || fail "uninstalling while another program holds its DLLs claimed success"
    [ "$(listing "$dir")" = "$installed" ] || fail "files went while another program held some: $(listing "$dir")"
    entry > /dev/null || fail "the registry entry went while another program held its DLLs"
    quit_program
    rm -rf "$drive_c/Copy"

    # Another folder, already holding another program's files: the copy in
    # Program Files goes, and the entry names the new folder.
    other="$drive_c/Tools/Lorvena"
    mkdir -p "$other/platforms"
    echo another > "$other/other.dll"
    echo another > "$other/platforms/other.dll"
    run "$file" /S '/D=C:\Tools\Lorvena'
    [ "$status" -eq 0 ] || fail "installing into a second folder ended with $status"
    [ -e "$dir" ] && fail "the first copy is left behind: $(listing "$dir")"
    grep -qxF '"InstallLocation"="C:\\Tools\\Lorvena"' <<<"$(entry)" || fail "the entry does not name the second folder"
    use_program 'C:\Tools\Lorvena\lorvena.exe'
    rm -f "$answer"

    # One uninstall: nothing of ours is left, the other program's files are.
    wine 'C:\Tools\Lorvena\uninstall.exe' /S
    # The uninstaller runs on from a copy of itself.
    for _ in $(seq 300); do [ -e "$other/lorvena.exe" ] || [ -e "$other/uninstall.exe" ] || break; sleep 0.1; done
    wineserver -w
    [ "$(listing "$other")" = "$(printf './other.dll\n./platforms/other.dll')" ] \
      || fail "the uninstall left or took files: $(listing "$other")"
    [ -e "$shortcut" ] && fail "the shortcut is left behind"
    entry > /dev/null && fail "the registry entry is left behind"

    # An older Windows: a clear refusal, nothing installed.
    wine winecfg -v win7 > /dev/null 2>&1
    wineserver -w
    run "$file" /S
    [ "$status" -ne 0 ] || fail "the installer ran on Windows 7"
    [ -e "$dir" ] && fail "the installer put files on Windows 7"
    entry > /dev/null && fail "the installer made an entry on Windows 7"
    echo "installed, ran, installed over, refused while running (the window and the console twin), moved to a folder with another program's DLLs, uninstalled leaving exactly those, refused Windows 7"
    ;;
  wizard)
    wine winecfg -v win10 > /dev/null 2>&1
    wineserver -w
    wine "$file" > /dev/null 2>&1 &
    setup=$!
    # The wizard's window by its caption; Enter takes each page's default
    # button: «Далее», «Принимаю», «Установить», and on the finish page
    # «Готово» with «Запустить «Лорвену»» ticked.
    window_named "Установка программы «Лорвена»" 300 > /dev/null || fail "no installer window"
    for _ in 1 2 3; do
      sleep 1.5
      xdotool key Return 2> /dev/null
    done
    for _ in $(seq 300); do [ -f "$drive_c/Program Files/Lorvena/uninstall.exe" ] && break; sleep 0.1; done
    sleep 2
    xdotool key Return 2> /dev/null
    for _ in $(seq 100); do kill -0 "$setup" 2> /dev/null || break; sleep 0.1; done
    kill -0 "$setup" 2> /dev/null && fail "the wizard did not finish"
    # Started by Explorer, not by the installer: it is no child of ours.
    window=$(window_named "$caption" 300) || fail "the finish page did not start the program"
    sleep 1
    xdotool mousemove --window "$window" 16 8 click 1
    for _ in $(seq 100); do xdotool search --name "^$caption\$" > /dev/null 2>&1 || break; sleep 0.1; done
    echo "the wizard's pages went by with Enter, and its finish page started the program"
    ;;
  *) fail "what to check: zip, installer or wizard" ;;
esac
