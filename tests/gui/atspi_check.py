#!/usr/bin/python3
"""What a screen reader sees of the program, through AT-SPI with a real
client (pyatspi), as Orca would: every size field and cell box by its name
as editable text, the buttons, the operation selector and the menu items by
their names, the answer read through the Text interface after Compute, and
the error box with its message. What Orca speaks when the focus comes into
the selector or the settings' font box: the box the focused edit field is
in, by its role and name. What Orca speaks after a run and a save, the
focus staying where it was: a notification that shows with the text.
The program runs on X11 with Qt's AT-SPI bridge on; run inside a private
D-Bus session (dbus-run-session).

    atspi_check.py PROGRAM
"""
import os
import subprocess
import sys
import time

import tempfile

import pyatspi
from gi.repository import GLib

PROGRAM = sys.argv[1]
failures = []


def fail(what):
    failures.append(what)
    print("FAIL:", what)


def walk(node, depth=0):
    if node is None or depth > 40:
        return
    yield node
    for i in range(node.childCount):
        try:
            yield from walk(node.getChildAtIndex(i), depth + 1)
        except Exception:  # a child that went away meanwhile
            continue


def pump():
    """Lets the events that came in reach their listeners."""
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(find, seconds=15.0):
    end = time.time() + seconds
    while time.time() < end:
        pump()
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


# Every notification that shows, with its name, as Orca hears it.
notifications = []


def on_showing(event):
    try:
        if event.detail1 and event.source.getRole() == pyatspi.ROLE_NOTIFICATION:
            notifications.append(event.source.name)
    except Exception:  # gone meanwhile
        pass


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")


def listen():
    """Forgets what was heard: called before the action whose notification
    is awaited, which may come before the wait starts."""
    del notifications[:]


def announced(expected, seconds=10.0):
    """Waits for a notification with the text `expected`, heard since the
    last listen(); what was heard, for a failure's message."""
    found = wait_for(lambda: True if expected in notifications else None, seconds)
    heard = notifications[:]
    del notifications[:]
    return found is not None, heard


def expect_announced(expected, what):
    found, heard = announced(expected)
    if not found:
        fail(f"after {what} no notification «{expected}»; heard {heard}")


def focused(app):
    for node in walk(app):
        try:
            if node.getState().contains(pyatspi.STATE_FOCUSED):
                return node
        except Exception:
            continue
    return None


def heard_on_focus(app):
    """The role and name Orca speaks when the focus comes to an object: an
    edit field inside a combo box is spoken as the combo box."""
    node = wait_for(lambda: focused(app), 5)
    if node is None:
        return None
    parent = node.parent
    if node.getRole() in (pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY) and parent is not None and \
            parent.getRole() == pyatspi.ROLE_COMBO_BOX:
        node = parent
    return node.getRoleName(), node.name


def focus(node):
    node.queryComponent().grabFocus()


def type_over(field, text):
    """Types `text` over what the focused field holds, with real key presses
    (xdotool), as the selector takes a typed choice only from the keyboard."""
    focus(field)
    wait_for(lambda: True if field.getState().contains(pyatspi.STATE_FOCUSED) else None, 5)
    subprocess.run(["xdotool", "key", "--clearmodifiers", "ctrl+a"], check=True)
    subprocess.run(["xdotool", "type", "--delay", "30", text], check=True)
    wait_for(lambda: True if field.queryText().getText(0, -1) == text else None, 5)


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name in ("lorvena", "Лорвена"):
            return app
    return None


def by_name(app, name, roles=None):
    for node in walk(app):
        if node.name == name and (roles is None or node.getRole() in roles):
            return node
    return None


def editable(node):
    return node is not None and node.getState().contains(pyatspi.STATE_EDITABLE)


def press(node):
    action = node.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "SetFocus") or i == action.nActions - 1:
            action.doAction(i)
            return


def set_text(node, text):
    node.queryEditableText().setTextContents(text)


home = tempfile.mkdtemp()
env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8", HOME=home)
env.pop("QT_QPA_PLATFORMTHEME", None)
program = subprocess.Popen([PROGRAM], env=env)
try:
    app = wait_for(application)
    if app is None:
        print("FAIL: the program does not appear on the accessibility bus")
        sys.exit(1)
    frame = wait_for(lambda: by_name(app, "Нахождение произведения  и суммы матриц  и ход решения"))
    if frame is None:
        fail("no window with the designed caption")
    text_roles = {pyatspi.ROLE_TEXT, pyatspi.ROLE_ENTRY, pyatspi.ROLE_PASSWORD_TEXT}

    # The size fields: editable texts with spoken names; give both matrices
    # six columns and rows, as a user of a screen reader would type them.
    fields = {}
    for name in ("Столбцы первой матрицы", "Строки первой матрицы", "Столбцы второй матрицы", "Строки второй матрицы"):
        field = wait_for(lambda n=name: by_name(app, n, text_roles), 5)
        if not editable(field):
            fail(f"size field «{name}» is not an editable text")
        fields[name] = field
    for name in ("Столбцы первой матрицы", "Строки первой матрицы", "Столбцы второй матрицы"):
        if fields.get(name) is not None:
            set_text(fields[name], "6")

    # Every cell box, once shown.
    time.sleep(0.5)
    names = {node.name: node for node in walk(app) if node.getRole() in text_roles}
    for matrix in ("Первая", "Вторая"):
        for r in range(1, 7):
            for c in range(1, 7):
                name = f"{matrix} матрица, строка {r}, столбец {c}"
                if not editable(names.get(name)):
                    fail(f"cell box «{name}» is not found as editable text")

    # Buttons, selector and menu items by their names.
    for name, roles in (("Вычислить", {pyatspi.ROLE_PUSH_BUTTON}), ("Сброс", {pyatspi.ROLE_PUSH_BUTTON}),
                        ("Скопировать первую матрицу во вторую", {pyatspi.ROLE_PUSH_BUTTON}),
                        ("Сохранить ответ в файл", {pyatspi.ROLE_PUSH_BUTTON}),
                        ("Действие: произведение", {pyatspi.ROLE_COMBO_BOX}),
                        ("Выход", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU}),
                        ("Настройки", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU}),
                        ("О программе", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU})):
        if by_name(app, name, roles) is None:
            fail(f"«{name}» is not found with the role {sorted(str(r) for r in roles)}")

    copy = by_name(app, "Скопировать первую матрицу во вторую", {pyatspi.ROLE_PUSH_BUTTON})
    if copy is not None and "Вторая матрица" not in (copy.description or ""):
        fail(f"«=» is described as {copy.description!r}")

    # The selector's items.
    combo = by_name(app, "Действие: произведение", {pyatspi.ROLE_COMBO_BOX})
    items = [n.name for n in walk(combo) if n.getRole() == pyatspi.ROLE_LIST_ITEM] if combo else []
    # The longer ones read with what they do, as the list shows them.
    # The first of the longer ones and the last; the table of operations
    # gives the rest, and the core's tests hold it.
    if items[:5] != ["*", "+", "-", "определитель — det", "обратная матрица — A^-1"] or \
            len(items) < 15 or items[7] != "система уравнений, метод Гаусса — A|b":
        fail(f"the operation selector's items are {items}")

    # The selector as Orca speaks it when the focus comes in, by its
    # operation's Russian name, after a choice and after a typed text.
    field = next((n for n in walk(combo) if n.getRole() in text_roles), None) if combo else None
    if field is None:
        fail("the selector has no edit field")
    else:
        window = subprocess.run(["xdotool", "search", "--name", "Нахождение произведения"], capture_output=True,
                                text=True).stdout.split()
        if window:
            subprocess.run(["xdotool", "windowfocus", "--sync", window[0]], check=False)
        for typed, name in (("*", "Действие: произведение"), ("det", "Действие: определитель"),
                            ("A|b", "Действие: система уравнений, метод Гаусса"),
                            ("2A - 3B^T", "Действие: выражение 2A - 3B^T"), ("*", "Действие: произведение")):
            type_over(field, typed)
            heard = wait_for(lambda n=name: (lambda h: h if h == ("combo box", n) else None)(heard_on_focus(app)), 3)
            if heard is None:
                fail(f"with «{typed}» chosen the focus is heard as {heard_on_focus(app)}, not {name!r}")

    # Compute 2 × 2 of the worked example and read the answer back.
    for name in ("Столбцы первой матрицы", "Строки первой матрицы", "Столбцы второй матрицы"):
        set_text(fields[name], "2")
    time.sleep(0.3)
    values = {"Первая матрица, строка 1, столбец 1": "1", "Первая матрица, строка 1, столбец 2": "2",
              "Первая матрица, строка 2, столбец 1": "3", "Первая матрица, строка 2, столбец 2": "4",
              "Вторая матрица, строка 1, столбец 1": "5", "Вторая матрица, строка 1, столбец 2": "6",
              "Вторая матрица, строка 2, столбец 1": "7", "Вторая матрица, строка 2, столбец 2": "8"}
    for name, value in values.items():
        set_text(names[name], value)
    listen()
    press(by_name(app, "Вычислить", {pyatspi.ROLE_PUSH_BUTTON}))
    expected = "+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50"
    answer = by_name(app, "Ответ")
    read = wait_for(lambda: (lambda t: t if t == expected else None)(
        answer.queryText().getText(0, -1)), 5) if answer is not None else None
    if read != expected:
        got = answer.queryText().getText(0, -1) if answer is not None else None
        fail(f"the answer read through the Text interface is {got!r}")
    expect_announced("Ответ готов. 1*5+2*7 | 11 | =19", "the designed «*»")
    # Said where the focus was, which stays there.
    if heard_on_focus(app) != ("combo box", "Действие: произведение"):
        fail(f"after the announcement the focus is heard as {heard_on_focus(app)}")

    # An exact operation: the first line of its answer block.
    type_over(field, "det")
    listen()
    press(by_name(app, "Вычислить", {pyatspi.ROLE_PUSH_BUTTON}))
    expect_announced("Ответ: det A = -2", "«det»")

    # A save that fails and one that is done.
    press(by_name(app, "Сохранить ответ в файл", {pyatspi.ROLE_PUSH_BUTTON}))
    path = wait_for(lambda: by_name(app, "Путь к файлу на диске", text_roles), 10)
    if path is None:
        fail("the save dialog does not come up")
    else:
        set_text(path, os.path.join(home, "нет такой папки", "ответ.txt"))
        press(by_name(app, "OK", {pyatspi.ROLE_PUSH_BUTTON}))
        alert = wait_for(lambda: next((n for n in walk(app) if n.getRole() == pyatspi.ROLE_ALERT), None), 10)
        if alert is None:
            fail("a failed save shows no error box")
        else:
            listen()
            press(by_name(alert, "OK", {pyatspi.ROLE_PUSH_BUTTON}))
        expect_announced("Ответ не сохранён.", "a failed save")
        set_text(path, os.path.join(home, "ответ.txt"))
        listen()
        press(by_name(app, "OK", {pyatspi.ROLE_PUSH_BUTTON}))
        expect_announced("Ответ сохранён в файл.", "a save")
        if not os.path.exists(os.path.join(home, "ответ.txt")):
            fail("the save wrote no file")

    # The settings' font box as Orca speaks it.
    # A click on the menu item: its action would wait for the modal dialog
    # to close before it answers.
    item = by_name(app, "Настройки", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU})
    x, y, w, h = item.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    subprocess.run(["xdotool", "mousemove", str(x + w // 2), str(y + h // 2), "click", "1"], check=True)
    face = wait_for(lambda: by_name(app, "Тип шрифта ответа: Times New Roman", {pyatspi.ROLE_COMBO_BOX}), 10)
    if face is None:
        fail("no font box «Тип шрифта ответа: Times New Roman» in the settings")
    else:
        focus(next(n for n in walk(face) if n.getRole() in text_roles))
        heard = wait_for(lambda: (lambda h: h if h == ("combo box", face.name) else None)(heard_on_focus(app)), 3)
        if heard is None:
            fail(f"the font box is heard as {heard_on_focus(app)}")
    settings = wait_for(lambda: by_name(app, "Настройки", {pyatspi.ROLE_DIALOG}), 5)
    if settings is not None:
        press(by_name(settings, "OK", {pyatspi.ROLE_PUSH_BUTTON}))
    wait_for(lambda: None if by_name(app, "Настройки", {pyatspi.ROLE_DIALOG}) else True, 5)

    # A long run stopped: a 6 × 6 of long decimals, whose eigenvalues take
    # minutes.
    for name in ("Столбцы первой матрицы", "Строки первой матрицы"):
        set_text(fields[name], "6")
    time.sleep(0.3)
    names = {node.name: node for node in walk(app) if node.getRole() in text_roles}
    for r in range(1, 7):
        for c in range(1, 7):
            digits = "".join(str((r * 7 + c * 3 + k * k) % 10) for k in range(990))
            set_text(names[f"Первая матрица, строка {r}, столбец {c}"], f"{'-' if (r * c) % 2 else ''}{r + c},{digits}")
    type_over(field, "λ")
    press(by_name(app, "Вычислить", {pyatspi.ROLE_PUSH_BUTTON}))
    stop = wait_for(lambda: by_name(app, "Остановить", {pyatspi.ROLE_PUSH_BUTTON}), 5)
    if stop is None:
        fail("no «Остановить» while the eigenvalues are computed")
    else:
        listen()
        press(stop)
        expect_announced("Вычисление остановлено.", "a stopped run")
    for name in ("Столбцы первой матрицы", "Строки первой матрицы"):
        set_text(fields[name], "2")
    time.sleep(0.3)
    for name, value in values.items():
        set_text(names[name], value)
    type_over(field, "*")

    # A bad cell: the error box is announced with its message.
    set_text(names["Первая матрица, строка 1, столбец 2"], "x")
    press(by_name(app, "Вычислить", {pyatspi.ROLE_PUSH_BUTTON}))
    message = "'x' is not a valid floating point value."

    def error_box():
        for node in walk(app):
            if node.getRole() in (pyatspi.ROLE_ALERT, pyatspi.ROLE_DIALOG):
                for inner in walk(node):
                    if message in (inner.name or "") or (
                            inner.getRole() == pyatspi.ROLE_LABEL and message in (inner.name or "")):
                        return node
                    try:
                        if message in inner.queryText().getText(0, -1):
                            return node
                    except NotImplementedError:
                        pass
                    except Exception:
                        pass
        return None

    box = wait_for(error_box, 10)
    if box is None:
        fail("no alert or dialog announces the message")
    else:
        print(f"error box: role {box.getRoleName()}, caption «{box.name}»")
        ok = by_name(box, "OK", {pyatspi.ROLE_PUSH_BUTTON})
        if ok is not None:
            press(ok)
finally:
    program.terminate()
    try:
        program.wait(10)
    except subprocess.TimeoutExpired:
        program.kill()

if failures:
    print(f"{len(failures)} failed")
    sys.exit(1)
print("a screen reader finds every field, cell, button, menu item, the answer and the error box")
