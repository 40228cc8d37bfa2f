#!/usr/bin/python3
"""What a screen reader sees of the program, through AT-SPI with a real
client (pyatspi), as Orca would: every size field and cell box by its name
as editable text, the buttons, the operation selector and the menu items by
their texts, the answer read through the Text interface after Compute, and
the error box with its message. The program runs on X11 with Qt's AT-SPI
bridge on; run inside a private D-Bus session (dbus-run-session).

    atspi_check.py PROGRAM
"""
import os
import subprocess
import sys
import time

import pyatspi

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


def wait_for(find, seconds=15.0):
    end = time.time() + seconds
    while time.time() < end:
        found = find()
        if found is not None:
            return found
        time.sleep(0.1)
    return None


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


env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", LANG="C.UTF-8")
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

    # Buttons, selector and menu items by their texts.
    for name, roles in (("Вычислить", {pyatspi.ROLE_PUSH_BUTTON}), ("Сброс", {pyatspi.ROLE_PUSH_BUTTON}),
                        ("=", {pyatspi.ROLE_PUSH_BUTTON}),
                        ("Сохранить ответ в файл", {pyatspi.ROLE_PUSH_BUTTON}),
                        ("*", {pyatspi.ROLE_COMBO_BOX}),
                        ("Выход", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU}),
                        ("Настройки", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU}),
                        ("О программе", {pyatspi.ROLE_MENU_ITEM, pyatspi.ROLE_MENU})):
        if by_name(app, name, roles) is None:
            fail(f"«{name}» is not found with the role {sorted(str(r) for r in roles)}")

    # The selector's items.
    combo = by_name(app, "*", {pyatspi.ROLE_COMBO_BOX})
    items = [n.name for n in walk(combo) if n.getRole() == pyatspi.ROLE_LIST_ITEM] if combo else []
    # The longer ones read with what they do, as the list shows them.
    # The first of the longer ones and the last; the table of operations
    # gives the rest, and the core's tests hold it.
    if items[:5] != ["*", "+", "-", "определитель — det", "обратная матрица — A^-1"] or \
            len(items) < 15 or items[7] != "система уравнений, метод Гаусса — A|b":
        fail(f"the operation selector's items are {items}")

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
    press(by_name(app, "Вычислить", {pyatspi.ROLE_PUSH_BUTTON}))
    expected = "+\n1*5+2*7 | 11 |     =19\n1*6+2*8 | 12 |     =22\n\n3*5+4*7 | 21 |     =43\n3*6+4*8 | 22 |     =50"
    answer = by_name(app, "Ответ")
    read = wait_for(lambda: (lambda t: t if t == expected else None)(
        answer.queryText().getText(0, -1)), 5) if answer is not None else None
    if read != expected:
        got = answer.queryText().getText(0, -1) if answer is not None else None
        fail(f"the answer read through the Text interface is {got!r}")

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
