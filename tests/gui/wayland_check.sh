#!/usr/bin/env bash
# The program as a native Wayland client, against Weston's headless back end
# on a socket of its own: the window suites' tests of typing, Compute, the
# error box, saving and each dialog run on the wayland platform, and the
# protocol stream shows the designed caption, the app id the desktop matches
# to lorvena.desktop, and the dialogs opened over the main window; each
# dialog is photographed over the main window, its frame in its own colour.
#   bash wayland_check.sh MainWindowTest DialogsTest SCREEN_CONFIG
set -euo pipefail
main=$1
dialogs=$2
# Weston's socket in a folder only this user can open: nobody else can
# connect to the compositor and type into the windows.
weston=
runtime=$(mktemp -d)
trap '[ -z "$weston" ] || { kill "$weston" 2> /dev/null; wait "$weston" 2> /dev/null; } || true; rm -rf "$runtime"' EXIT
chmod 700 "$runtime"
[ "$(stat -c '%a %u' "$runtime")" = "700 $(id -u)" ] || { echo "the runtime folder is not this user's alone"; exit 1; }
export XDG_RUNTIME_DIR=$runtime
socket=wayland-lorvena-$$
# Drawn with pixman so that the screen can be photographed; --debug lets a
# client take the picture (weston-screenshooter).
weston --backend=headless-backend.so --use-pixman --debug --socket="$socket" --idle-time=0 --width=1920 --height=1080 \
  > "$runtime/weston.log" 2>&1 &
weston=$!
for _ in $(seq 100); do [ -S "$runtime/$socket" ] && break; sleep 0.05; done
[ -S "$runtime/$socket" ] || { cat "$runtime/weston.log"; exit 1; }
export WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland
# Headless Weston has no seat; Qt 6.4's Wayland text input then dereferences
# a missing input device. The compose input context stands in for it.
export QT_IM_MODULE=compose
unset DISPLAY

status=0
WAYLAND_DEBUG=client "$main" computesTheWorkedExampleTypedKeyByKey badCellShowsTheErrorBoxAndGetsTheFocus \
  typedOperationIsTheOperation menuShowsTheDialogsModally contextMenusAreInRussian \
  > "$runtime/main.txt" 2> "$runtime/protocol.log" || status=$?
"$dialogs" savesTheWorkedExampleByteForByte failuresAreReportedAndChangeNothing sliderSetsTheAnswerSize \
  boldAndItalicCombineAsTheButtonsShow enterPressesTheFocusedSettingsButton aboutTextCannotBeEdited \
  > "$runtime/dialogs.txt" 2>&1 || status=$?
# Each dialog photographed over the main window: its frame must stand out.
# The pictures stay in wayland-dialogs/ for looking at.
shots=$PWD/wayland-dialogs
mkdir -p "$shots"
cat > "$runtime/shot.sh" << 'EOF'
set -e
cd "$(dirname "$1")"
rm -f wayland-screenshot-*.png
weston-screenshooter > /dev/null
mv wayland-screenshot-*.png "$1"
EOF
LORVENA_SCREENSHOT="sh $runtime/shot.sh" LORVENA_SCREENSHOT_DIR=$shots "$dialogs" eachDialogStandsOutOnTheScreen \
  > "$runtime/frames.txt" 2>&1 || status=$?
grep -hE "^(PASS|FAIL|Totals)|platform|Actual|Expected|Loc:|pixels" "$runtime/main.txt" "$runtime/dialogs.txt" \
  "$runtime/frames.txt"
if [ "$status" -ne 0 ]; then
  grep -v "^\[" "$runtime/protocol.log" | tail -n 30
  echo "the window tests failed on Wayland"
  exit 1
fi

log=$runtime/protocol.log
expect() {
  grep -qF -- "$1" "$log" || { echo "not in the protocol stream: $1"; exit 1; }
}
expect '.set_title("Нахождение произведения  и суммы матриц  и ход решения")'
expect '.set_app_id("lorvena")'
for title in Настройки "О программе" Сохранить; do
  # The dialog's toplevel, then its parent, sent before its title.
  parent=$(awk -v t=".set_title(\"$title\")" '
    index($0, ".set_parent(xdg_toplevel@") { split($0, a, "xdg_toplevel@"); split(a[2], b, "."); p[b[1]] = 1 }
    index($0, t) { split($0, a, "xdg_toplevel@"); split(a[2], b, "."); if (p[b[1]]) { print b[1]; exit } }' "$log")
  [ -n "$parent" ] || { echo "the dialog «$title» is not opened over the main window"; exit 1; }
done
echo "on Wayland: caption, app id lorvena, dialogs over the main window and framed, tests passed"
