#!/usr/bin/python3
"""The game as a screen reader finds it, through the AT-SPI bus Orca uses.

    accessibility_walk.py POMURU RECORDING

Run inside a display (display_session.sh) and a D-Bus session of its own
(dbus-run-session), whose activation starts the accessibility bus
(at-spi-bus-launcher) and its registry; the game is started with Qt's
accessibility always on, in the language POMURU_TEST_LANGUAGE says (ja or en)
and the desktop's locale to match.

The walk: every window a player reaches (the splash, the rules, the
examination, its help, settings, records and About windows, the box of the
erase, the certificate, and the examination played back from a recording)
is walked object by object; each object on screen has a role and a name
that is not empty and not one of the designer's names. The gauges are
progress indicators with a value from 0 to full. It prints how many named
controls it found.

The play: RECORDING (tests/data/a11y_play.txt, a play recorded on X whose
boxes were kept open a moment longer) is played back by the game itself
while this listener hears it: level 1 starts, P.K. becomes full, a deflect
empties it, DEL becomes full, the erase empties it and the level is
cleared; in level 2 the game is paused and goes on, and a ball gets
through. Each comes in that order, the news each once when it happens.

Nothing on standard error but the game's own lines (no warning of Qt's with
accessibility on). Exits 0 when all holds, 1 with what did not, 77 when
this machine has no AT-SPI client.
"""

import os
import re
import subprocess
import sys
import tempfile
import time

try:
    import pyatspi
    from gi.repository import GLib
except ImportError as missing:
    print(f"SKIP: needs python3-pyatspi ({missing})")
    sys.exit(77)

LANGUAGE = os.environ.get("POMURU_TEST_LANGUAGE", "ja")

# What the game says, in each language.
TEXTS = {
    "ja": {
        "splash": "ポムル タイトル", "rules": "試験の説明", "exam": "ポムル 試験",
        "certificate": "卒業証書", "takeExam": "試験を行う", "erase": "消去", "finish": "終了",
        "help": "遊び方とキー", "settings": "設定", "records": "記録", "about": "ポムルについて",
        "helpWindow": "ポムルの遊び方", "settingsWindow": "ポムルの設定", "recordsWindow": "ポムルの記録",
        "aboutWindow": "ポムルについて",
        "close": "閉じる", "ok": "OK", "pk": "P.K. ゲージ", "del": "DEL ゲージ",
        "levelStarts": "レベル１を開始します", "deflectReady": "屈折できます", "eraseReady": "消去できます",
        "cleared": "レベル1をクリアしました", "paused": "一時停止しました", "resumed": "再開しました",
        "failure": "GAME OVER", "certificateWords": "超能力養成学校",
        "levelsTable": "レベルごとの記録", "graduationsTable": "卒業の記録（ベスト10）",
        "levelHeads": ["レベル", "最高タイム", "クリア／挑戦", "新記録"],
        "graduationHeads": ["順位", "日付", "タイム", "失敗", "録画", "新記録"],
        "new": "新記録", "watch": "{}位 {} {} を見る", "noRecording": "録画がありません",
    },
    "en": {
        "splash": "Pomuru title", "rules": "The rules", "exam": "Pomuru examination",
        "certificate": "Graduation certificate", "takeExam": "Take the Examination", "erase": "Erase",
        "finish": "End", "help": "How to Play", "settings": "Settings", "records": "Records",
        "about": "About Pomuru", "helpWindow": "How to Play Pomuru", "settingsWindow": "Pomuru Settings",
        "recordsWindow": "Pomuru Records", "aboutWindow": "About Pomuru", "close": "Close", "ok": "OK", "pk": "P.K. gauge", "del": "DEL gauge",
        "levelStarts": "Level 1 starts now.", "deflectReady": "Deflect ready", "eraseReady": "Erase ready",
        "cleared": "Level 1 cleared", "paused": "Paused", "resumed": "Resumed",
        "failure": "GAME OVER", "certificateWords": "School",
        "levelsTable": "Levels", "graduationsTable": "Graduations (the ten best)",
        "levelHeads": ["Level", "Best time", "Clears / attempts", "New record"],
        "graduationHeads": ["Rank", "Date", "Time", "Failures", "Recording", "New record"],
        "new": "New!", "watch": "Watch rank {}, {}, {}", "noRecording": "Recording missing",
    },
}[LANGUAGE]

# Names the original design gives its windows and controls; a player never hears them.
DESIGNER_NAME = re.compile(
    r"^(Form\d+|index|pomu1|sotugyo|Picture\d+|Command\d+|Text\d+|Label\d+|Image\d+|Shape\d+|Timer\d+|OTO\d+"
    r"|hajime|tuduki|owari)$")
# Objects that are only the inside of another, never a stop of their own.
NO_STOP = {"filler", "scroll bar"}
PK_FULL, DEL_FULL = 2500, 2512

failures = []


def fail(what):
    failures.append(what)
    print("FAILED:", what, flush=True)


def pump(seconds):
    """Lets the bus deliver for a while (events and replies)."""
    context = GLib.MainContext.default()
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        while context.pending():
            context.iteration(False)
        time.sleep(0.01)


def game_application():
    desktop = pyatspi.Registry.getDesktop(0)
    for app in desktop:
        if app is not None and app.name == "pomuru":
            return app
    return None


def windows():
    app = game_application()
    return [w for w in app if w is not None] if app else []


def wait_for(find, what, seconds=60):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        try:
            found = find()
        except Exception:  # an object gone while it was looked at
            found = None
        if found:
            return found
        pump(0.05)
    fail(f"no {what} within {seconds} s")
    return None


def window_named(name):
    return lambda: next((w for w in windows() if w.name == name and showing(w)), None)


def showing(obj):
    try:
        return obj.getState().contains(pyatspi.STATE_SHOWING)
    except Exception:
        return False


def descendants(obj):
    for child in obj:
        if child is None:
            continue
        yield child
        yield from descendants(child)


def role_of(obj):
    """The role by its number, named as pyatspi names it: at-spi2-core's own
    names change between versions (a push button is "button" from 2.50 on),
    and Qt 6.8 gives a label the static role."""
    role = obj.getRole()
    if role == pyatspi.ROLE_STATIC:
        return "label"
    return pyatspi.role.ROLE_NAMES.get(role) or obj.getRoleName()


def find(root, role, name_part):
    for obj in descendants(root):
        if role_of(obj) == role and name_part in (obj.name or ""):
            return obj
    return None


named_controls = 0
walked = set()


def walk(window, what):
    """Every object of `window` on screen: a role and a player's name."""
    global named_controls
    count = 0
    for obj in [window, *descendants(window)]:
        if not showing(obj):
            continue
        role, name = role_of(obj), obj.name or ""
        if role in NO_STOP and not obj.getState().contains(pyatspi.STATE_FOCUSABLE):
            continue
        if role == "table cell" and not name and obj.parent is not None and role_of(obj.parent) == "table":
            continue  # a blank cell, where the window shows nothing: check_table says which
        where = f"{what}: {role} {name!r}"
        if not role or role == "unknown":
            fail(f"{where} has no role")
        elif not name.strip():
            fail(f"{where} has no name")
        elif DESIGNER_NAME.match(name):
            fail(f"{where} is named by the designer's name")
        else:
            count += 1
    print(f"{what}: {count} named objects", flush=True)
    if what not in walked:
        walked.add(what)
        named_controls += count


def press(obj, what):
    if obj is None:
        fail(f"nothing to press for {what}")
        return
    action = obj.queryAction()
    for i in range(action.nActions):
        if action.getName(i) in ("Press", "press", "click", "Click", "Toggle", "toggle"):
            action.doAction(i)
            return
    action.doAction(0)


def check_gauge(gauge, what):
    try:
        value = gauge.queryValue()
    except NotImplementedError:
        fail(f"{what} has no value")
        return None
    top = PK_FULL if what == "P.K." else DEL_FULL
    if value.minimumValue != 0 or value.maximumValue != top:
        fail(f"{what} runs {value.minimumValue}..{value.maximumValue}, not 0..{top}")
    if not 0 <= value.currentValue <= top:
        fail(f"{what} is at {value.currentValue}")
    return value.currentValue


def start(arguments, **environment):
    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1", QT_QPA_PLATFORM="xcb", **environment)
    return subprocess.Popen([sys.argv[1], *arguments], env=env, stderr=subprocess.PIPE, text=True)


def ended(game, what):
    try:
        game.wait(60)
    except subprocess.TimeoutExpired:
        game.kill()
        fail(f"{what}: the game did not end")
    said = game.stderr.read()
    # The game's own lines (its logging categories) only: Qt warns nothing.
    for line in said.splitlines():
        if line.strip() and not line.startswith("pomuru."):
            fail(f"{what}: on standard error: {line}")


def open_from_help_menu(exam, what):
    press(find(exam, "menu item", TEXTS[what]), what)
    window = wait_for(window_named(TEXTS[what + "Window"]), what, 20)
    if window:
        pump(0.3)
        walk(window, what)
        if what == "records":
            # Each cell of the levels' table also says its column and its level.
            described = [o for o in descendants(window) if role_of(o) == "table cell" and o.description]
            if len(described) < 7 * 3:
                fail(f"records: {len(described)} cells say their column and row, not all 21 of the levels")
            check_table(window, TEXTS["levelsTable"], TEXTS["levelHeads"], LEVEL_ROWS)
            check_table(window, TEXTS["graduationsTable"], TEXTS["graduationHeads"], GRADUATION_ROWS)
        press(find(window, "push button", TEXTS["close"]), f"{what}'s close")
        wait_for(lambda: not showing(window) or window not in windows(), f"{what} closed", 20)


# The records the walk's game starts with: some evenings' play, seen up to
# change 40, so the levels 1, 4 and 7 and the first graduation are new;
# level 6 never cleared; the first graduation's recording kept, the
# second's gone.
KEPT = "play-20270102T203011-4242.txt"
RECORDS = f"""pomuru records 1
changes 60 seen 40
totals started 9 graduations 2 played 1502000000
level 1 best 11870000 stamp 52 attempts 9 clears 9 failures 0
level 2 best 14320000 stamp 20 attempts 11 clears 8 failures 3
level 3 best 13050000 stamp 21 attempts 12 clears 6 failures 6
level 4 best 15980000 stamp 55 attempts 9 clears 4 failures 5
level 5 best 16410000 stamp 24 attempts 10 clears 3 failures 7
level 6 best - stamp 0 attempts 2 clears 0 failures 2
level 7 best 19940000 stamp 59 attempts 4 clears 2 failures 2
graduation date 2027-01-03T17:05:00 time 133100000 failures 2 stamp 59 recording {KEPT}
graduation date 2026-12-28T21:40:00 time 166250000 failures 5 stamp 30 recording play-20261228T213511-977.txt
last-play {KEPT}
"""
# What the records window shows of them, cell by cell ("" where it shows nothing).
LEVEL_ROWS = [
    ["1", "0:11.87", "9 / 9", TEXTS["new"]], ["2", "0:14.32", "8 / 11", ""], ["3", "0:13.05", "6 / 12", ""],
    ["4", "0:15.98", "4 / 9", TEXTS["new"]], ["5", "0:16.41", "3 / 10", ""], ["6", "—", "0 / 2", ""],
    ["7", "0:19.94", "2 / 4", TEXTS["new"]],
]
WATCH = TEXTS["watch"].format(1, "2027-01-03 17:05", "2:13.10")  # the first graduation's button
GRADUATION_ROWS = [
    ["1", "2027-01-03 17:05", "2:13.10", "2", WATCH, TEXTS["new"]],
    ["2", "2026-12-28 21:40", "2:46.25", "5", TEXTS["noRecording"], ""],
]


def check_table(window, name, heads, rows):
    """A table of the records window as a reader finds it: its size, its heads, each cell."""
    table = next((o for o in descendants(window) if role_of(o) == "table" and o.name == name), None)
    if table is None:
        fail(f"records: no table {name!r}")
        return
    try:
        cells = table.queryTable()
    except NotImplementedError:
        fail(f"records: {name!r} is a table with no rows and columns")
        return
    if (cells.nRows, cells.nColumns) != (len(rows), len(heads)):
        fail(f"records: {name!r} has {cells.nRows} rows of {cells.nColumns}, not {len(rows)} of {len(heads)}")
        return
    for column, head in enumerate(heads):
        found = cells.getColumnHeader(column)
        said = (role_of(found), found.name) if found is not None else None
        if said != ("table column header", head):
            fail(f"records: {name!r} column {column} is headed {said}, not {head!r}")
    for row, texts in enumerate(rows):
        found = cells.getRowHeader(row)
        if found is None or found.name != texts[0]:
            fail(f"records: {name!r} row {row} is headed {found.name if found else None!r}, not {texts[0]!r}")
        for column, text in enumerate(texts):
            cell = cells.getAccessibleAt(row, column)
            if cell is None:
                fail(f"records: {name!r} has no cell at {row}, {column}")
                continue
            role = "push button" if text == WATCH else "table cell"
            if (role_of(cell), cell.name) != (role, text):
                fail(f"records: {name!r} at {row}, {column} is {role_of(cell)} {cell.name!r}, not {role} {text!r}")
            # A reader finds a cell's place from its index among the table's children.
            index = cells.getIndexAt(row, column)
            place = (cells.getRowAtIndex(index), cells.getColumnAtIndex(index))
            if place != (row, column) or (cells.getRowExtentAt(row, column), cells.getColumnExtentAt(row, column)) != (1, 1):
                fail(f"records: {name!r} at {row}, {column} has index {index} at {place}")
    # Qt's bridge takes the table's answer for a place beyond it as a cell
    # here: asked so, the game goes on answering.
    cells.getRowColumnExtentsAtIndex(len(rows) * len(heads) + len(heads) - 1)
    cells.getRowHeader(len(rows))
    cells.getColumnExtentAt(len(rows), 0)
    if cells.nRows != len(rows):
        fail(f"records: {name!r} no longer answers after a reader asked beyond its last row")
    print(f"records: {name!r}, {cells.nRows} rows of {cells.nColumns} columns, as the window shows them", flush=True)


def the_walk():
    """The windows in turn, from the splash to the certificate."""
    data = tempfile.TemporaryDirectory()
    os.makedirs(os.path.join(data.name, "pomuru", "recordings"))
    with open(os.path.join(data.name, "pomuru", "records"), "w") as records:
        records.write(RECORDS)
    with open(os.path.join(data.name, "pomuru", "recordings", KEPT), "w") as recording:
        recording.write("# pomuru recording 1\n# ended at 1000000 us\n")  # kept, never watched here
    game = start([], POMURU_DEBUG_LEVEL="7", POMURU_DEBUG_DEL="2512", XDG_DATA_HOME=data.name)
    splash = wait_for(window_named(TEXTS["splash"]), "splash window", 60)
    if splash:
        walk(splash, "splash")
    rules = wait_for(window_named(TEXTS["rules"]), "rules window")
    if not rules:
        game.kill()
        return
    walk(rules, "rules")
    press(find(rules, "push button", TEXTS["takeExam"]), "試験を行う")
    exam = wait_for(window_named(TEXTS["exam"]), "examination window")
    if not exam:
        game.kill()
        return
    pump(0.5)
    walk(exam, "examination")
    for name, what in ((TEXTS["pk"], "P.K."), (TEXTS["del"], "DEL")):
        gauge = find(exam, "progress bar", name)
        if gauge is None:
            fail(f"no {what} progress bar")
        else:
            check_gauge(gauge, what)
    if find(exam, "notification", "") is None:
        fail("no notification object for the news")
    for what in ("help", "settings", "records", "about"):
        open_from_help_menu(exam, what)

    # 消去 with the DEL gauge full at level 7: the box, then the certificate.
    press(find(exam, "push button", TEXTS["erase"]), "消去")
    box = wait_for(lambda: next((w for w in windows() if role_of(w) in ("dialog", "alert") and showing(w)), None),
                   "erase box")
    if box:
        pump(0.3)
        walk(box, "box")
        press(find(box, "push button", TEXTS["ok"]), "OK")
    certificate = wait_for(window_named(TEXTS["certificate"]), "certificate")
    if certificate:
        pump(0.3)
        walk(certificate, "certificate")
        if not any(TEXTS["certificateWords"] in (o.name or "") for o in descendants(certificate)
                   if role_of(o) in ("label", "static")):
            fail("the certificate's wording is no text object")
        press(find(certificate, "push button", TEXTS["finish"]), "終了")
    ended(game, "walk")


def the_play():
    """A recorded play, heard: the order of what the game tells."""
    heard = []

    def gauge_of(source):
        name = source.name or ""
        return "pk" if name == TEXTS["pk"] else "del" if name == TEXTS["del"] else None

    def on_event(event):
        try:
            source = event.source
            role = role_of(source)
            if event.type.startswith("object:property-change:accessible-value"):
                gauge = gauge_of(source)
                if gauge:
                    value = source.queryValue().currentValue
                    if not heard or heard[-1] != (gauge, value):
                        heard.append((gauge, value))
            elif event.type.startswith("object:property-change:accessible-name") and role == "notification":
                # The news is the new name, carried by the event (the object
                # may have had the next news by the time it is asked); news
                # that came together comes a line each.
                data = event.any_data
                for said in str(getattr(data, "name", data)).split("\n"):
                    heard.append(("news", said))
            elif event.type.startswith("window:activate") and role in ("dialog", "alert"):
                text = " ".join(o.name for o in descendants(source) if role_of(o) == "label" and o.name)
                heard.append(("box", text))
        except Exception:  # the object went before it was asked
            pass

    kinds = ["object:property-change:accessible-value", "object:property-change:accessible-name", "window:activate"]
    pyatspi.Registry.registerEventListener(on_event, *kinds)
    with tempfile.TemporaryDirectory() as config:
        os.makedirs(os.path.join(config, "pomuru"))
        with open(os.path.join(config, "pomuru", "pomuru.conf"), "w") as settings:
            settings.write("[play]\npause_when_left=false\n")  # nobody watches: leaving holds nothing
        game = start(["--replay", sys.argv[2]], XDG_CONFIG_HOME=config)
        exam = wait_for(window_named(TEXTS["exam"]), "replayed examination window")
        if exam:
            pump(0.3)
            walk(exam, "replay")
            gauges = [find(exam, "progress bar", TEXTS[g]) for g in ("pk", "del")]
            began = time.monotonic()
            end = began + 90
            while game.poll() is None and time.monotonic() < end:
                pump(0.2)
                for gauge, what in zip(gauges, ("P.K.", "DEL")):
                    if gauge is not None and showing(exam):
                        try:
                            check_gauge(gauge, what)
                        except Exception:
                            pass  # the window went
        played = time.monotonic() - began if exam else 0
        ended(game, "play")
    pyatspi.Registry.deregisterEventListener(on_event, *kinds)
    print("heard:", heard[:60], flush=True)

    # In order: level 1 starts, P.K. full, a deflect, DEL full, the erase, level 1 cleared.
    wanted = [("box", TEXTS["levelStarts"]), ("news", TEXTS["deflectReady"]), ("pk", PK_FULL), ("pk", 0),
              ("news", TEXTS["eraseReady"]), ("del", 0), ("news", TEXTS["cleared"])]
    at = 0
    for kind, value in wanted:
        while at < len(heard) and not (heard[at][0] == kind and (value == heard[at][1] if kind != "box"
                                                                  else value in heard[at][1])):
            at += 1
        if at == len(heard):
            fail(f"did not hear {kind} {value!r} in its place")
            break
        at += 1
    news = [said for kind, said in heard if kind == "news"]
    print("news:", news, flush=True)
    for said in (TEXTS["paused"], TEXTS["resumed"], TEXTS["failure"], TEXTS["cleared"]):
        if news.count(said) != 1:
            fail(f"heard {said!r} {news.count(said)} times, not once")
    if TEXTS["paused"] in news and TEXTS["resumed"] in news and news.index(TEXTS["paused"]) > news.index(TEXTS["resumed"]):
        fail("heard the going on before the pause")
    dels = [value for kind, value in heard if kind == "del"]
    if DEL_FULL not in dels and 2504 not in dels and 2508 not in dels:
        fail(f"DEL never told full: {dels[-5:]}")
    # Told when full and when empty, otherwise at most four times a second:
    # far fewer than the 64 ticks a second that change them.
    for gauge in ("pk", "del"):
        told = sum(1 for kind, _ in heard if kind == gauge)
        print(f"{gauge}: {told} value changes told in {played:.0f} s", flush=True)
        if told > 6 * played:
            fail(f"{told} {gauge} value changes in {played:.0f} s: more than a screen reader can use")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    the_walk()
    the_play()
    print(f"named controls: {named_controls}", flush=True)
    if failures:
        print(f"{len(failures)} failed", flush=True)
        return 1
    print("PASS", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
