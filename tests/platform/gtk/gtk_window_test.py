#!/usr/bin/python3
"""The GTK back end end to end: a window built with the window layer (test_window.cc) on the
test desktop, driven by real X input, the real clipboard and the accessibility bus, checked
against the layer's own state, which the program reports on request.

    gtk_window_test.py PROGRAM [ARTIFACT_DIR]      (run inside tests/gui/xvfb_session.py)
"""

import json
import os
import queue
import subprocess
import sys
import threading
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "gui"))
try:
    import desktop  # noqa: E402
except ImportError as missing:  # python3-pyatspi (tools/dev.sh installs it)
    print("skipped: %s" % missing, file=sys.stderr)
    sys.exit(77)

PROGRAM = None
ARTIFACTS = None
TITLE = "Quillan 测试窗口"

# The controls' rectangles in the window's client area, as the program lays them out.
LAYOUT = {
    "组合框算法": (244, 11, 160, 22),
    "编辑框密码": (44, 11, 160, 22),
    "编辑框原文": (44, 44, 360, 60),
    "编辑框密文": (44, 114, 360, 60),
    "标签4": (209, 10, 36, 22),
    "标签3": (9, 11, 36, 22),
    "标签2": (9, 114, 36, 22),
    "标签5": (9, 44, 36, 22),
    "标签1": (3, 4, 406, 177),
}
ITEMS = ["算法_Blowfish", "算法_Cast128", "算法_DES", "算法_Rijndael_AES", "算法_gost"]
TOOLBAR = "工具条1"
# The toolbar's buttons that show: name, command id, tip, and the colour of its picture.
TOOL_BUTTONS = [("加强", 102, "增加加密强度", (200, 30, 30)), ("检查", 103, "勾选或取消", (30, 160, 30)),
                ("菜单", 105, "", (30, 30, 200)), ("禁用", 106, "不可用的按钮", (160, 160, 160))]
# Long enough for a tool tip to show if one were coming (GTK shows one after half a second).
TIP_DELAY = 1.5


def gbk_length(text):
    return len(text.encode("gbk"))


class TestWindow:
    """The program under test: its process, its reports and its widgets."""

    def __init__(self):
        self.process = subprocess.Popen([PROGRAM], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                        stderr=subprocess.PIPE)
        self.events = queue.Queue()
        self.seen = []
        self.sequence = 0
        self.stderr = []
        threading.Thread(target=self._read, args=(self.process.stdout, True), daemon=True).start()
        threading.Thread(target=self._read, args=(self.process.stderr, False), daemon=True).start()
        self.wait_event(lambda e: e["event"] == "ready", "the window to be ready")
        self.app = desktop.Application(self.process.pid)
        self.frame = self.app.find(TITLE, "frame")
        self.client_origin = desktop.extents(self.frame)[:2]
        # Keys go to the window under the pointer on a desktop without a window manager.
        self.point_into_window()

    def _read(self, stream, events):
        for line in stream:
            text = line.decode(errors="replace").rstrip("\n")
            if events:
                try:
                    self.events.put(json.loads(text))
                except ValueError:
                    self.stderr.append("stdout: " + text)
            else:
                self.stderr.append(text)

    def wait_event(self, predicate, what, timeout=desktop.DEFAULT_TIMEOUT):
        for event in self.seen:
            if predicate(event):
                self.seen.remove(event)
                return event
        deadline = time.monotonic() + timeout
        while True:
            left = deadline - time.monotonic()
            try:
                event = self.events.get(timeout=max(left, 0.01))
            except queue.Empty:
                raise desktop.DesktopError("no report of %s within %.0f s; program stderr:\n%s"
                                           % (what, timeout, "\n".join(self.stderr[-30:])))
            if predicate(event):
                return event
            self.seen.append(event)

    def send(self, command):
        self.process.stdin.write((command + "\n").encode())
        self.process.stdin.flush()

    def state(self):
        """The layer's state now: text (and GBK bytes), selection, items, focus, beeps."""
        self.sequence += 1
        sequence = self.sequence
        self.send("dump %d" % sequence)
        return self.wait_event(lambda e: e["event"] == "state" and e["seq"] == sequence,
                               "state %d" % sequence)

    def wait_state(self, predicate, what, timeout=desktop.DEFAULT_TIMEOUT):
        last = {}

        def check():
            last["state"] = self.state()
            return predicate(last["state"])

        try:
            desktop.wait_until(check, timeout, what)
        except desktop.DesktopError as error:
            raise desktop.DesktopError("%s; last state: %s" % (error, json.dumps(
                last.get("state"), ensure_ascii=False)))
        return last["state"]

    def control(self, name):
        return self.state()["controls"][name]

    def widget(self, name, role=None):
        return self.app.find(name, role, within=self.frame)

    def point_into_window(self):
        # Below the frame label and above the toolbar: over no control.
        x, y = self.client_origin
        desktop.move_pointer(x + 200, y + 187)

    def clear_input(self):
        """Empties the multi-line input box through the keyboard, as a user would."""
        desktop.click(*desktop.center(self.widget("编辑框原文", "text")))
        desktop.press_keys("ctrl+a", "Delete")
        self.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "", "an empty input box")

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()


class WindowTest(unittest.TestCase):
    """One program for the whole class; each test puts the boxes into the state it needs."""

    window = None
    clipboard = None

    @classmethod
    def setUpClass(cls):
        cls.window = TestWindow()
        cls.clipboard = desktop.Clipboard()

    @classmethod
    def tearDownClass(cls):
        cls.clipboard.close()
        cls.window.close()

    def setUp(self):
        self.assertIsNone(self.window.process.poll(), "the program ended early")
        self.window.point_into_window()

    def test_01_widgets_sit_at_their_rectangles(self):
        origin = self.window.client_origin
        # A 418x256 window with a caption and a dialog frame, centred on the 1280x1024 screen:
        # the GtkWindow's content is its client area, 3 pixels in and 3 + 19 down.
        self.assertEqual(desktop.extents(self.window.frame), (431 + 3, 384 + 22, 412, 231))
        for name, (left, top, width, height) in LAYOUT.items():
            widget = self.window.widget(name)
            outer = widget
            if desktop.describe(widget).startswith(("text", "label")):
                outer = widget.parent  # the scroll pane or the frame around it
            x, y, w, h = desktop.extents(outer)
            self.assertEqual((x - origin[0], y - origin[1], w, h), (left, top, width, height),
                             "%s (%s)" % (name, desktop.describe(outer)))
        screenshot = desktop.screenshot(os.path.join(ARTIFACTS, "window_at_start.png"),
                                        desktop.extents(self.window.frame))
        self.assertTrue(os.path.getsize(screenshot) > 0)

    def test_02_typing_ascii_and_chinese_reaches_the_layer(self):
        self.window.clear_input()
        box = self.window.widget("编辑框原文", "text")
        desktop.type_text("Hello 世界")
        desktop.press_keys("Return")
        desktop.type_text("第二行")
        state = self.window.wait_state(
            lambda s: s["controls"]["编辑框原文"]["text"] == "Hello 世界\r\n第二行",
            "the typed text in the layer")
        self.assertEqual(state["controls"]["编辑框原文"]["gbk"],
                         "Hello 世界\r\n第二行".encode("gbk").hex())
        self.assertEqual(state["focus"], "编辑框原文")
        end = gbk_length("Hello 世界\r\n第二行")
        self.assertEqual(state["controls"]["编辑框原文"]["selection"], [end, end])
        # The widget shows the layer's text, "\r\n" as one line break.
        desktop.wait_until(lambda: desktop.text_of(box) == "Hello 世界\n第二行",
                           what="the text view to show the text")
        self.assertEqual(box.queryText().caretOffset, len("Hello 世界\n第二行"))
        desktop.screenshot(os.path.join(ARTIFACTS, "window_typed.png"),
                           desktop.extents(self.window.frame))

    def test_03_password_box_keeps_the_password_and_shows_stars(self):
        box = self.window.widget("编辑框密码", "password text")
        desktop.click(*desktop.center(box))
        desktop.type_text("sesame")
        self.window.wait_state(lambda s: s["controls"]["编辑框密码"]["text"] == "sesame",
                               "the password in the layer")
        desktop.wait_until(lambda: desktop.text_of(box) == "******",
                           what="the password box to show six stars")
        # Copying a password is refused by the control: the clipboard keeps what it had.
        self.clipboard.set_text("before")
        desktop.press_keys("ctrl+a", "ctrl+c")
        self.window.wait_state(lambda s: s["controls"]["编辑框密码"]["selection"] == [0, 6],
                               "the whole password selected")
        self.assertEqual(self.clipboard.text(), "before")

    def test_04_combo_item_chosen_with_the_mouse(self):
        combo = self.window.widget("组合框算法", "combo box")
        desktop.click(*desktop.center(combo))
        item = self.window.app.find("算法_DES", "table cell", within=combo)
        self.window.wait_state(lambda s: s["controls"]["组合框算法"]["dropped"] == 1,
                               "the layer to know the list is open")
        desktop.click(*desktop.center(item))
        state = self.window.wait_state(
            lambda s: s["controls"]["组合框算法"]["current"] == 2
            and s["controls"]["组合框算法"]["dropped"] == 0, "item 2 chosen and the list closed")
        self.assertEqual(state["focus"], "组合框算法")
        self.window.wait_event(lambda e: e["event"] == "command" and e["control"] == "组合框算法"
                               and e["code"] == 1, "CBN_SELCHANGE")

    def test_05_combo_item_chosen_with_the_keyboard(self):
        combo = self.window.widget("组合框算法", "combo box")
        desktop.click(*desktop.center(combo))
        self.window.app.find(ITEMS[0], "table cell", within=combo)
        desktop.press_keys("Escape")
        self.window.wait_state(lambda s: s["controls"]["组合框算法"]["dropped"] == 0
                               and s["focus"] == "组合框算法", "the list closed, focus kept")
        desktop.press_keys("Home", "Down")
        self.window.wait_state(lambda s: s["controls"]["组合框算法"]["current"] == 1,
                               "the second item current")
        # Alt+Down opens the list through the control; the open list shows the current item
        # and takes the keys itself.
        desktop.press_keys("alt+Down")
        self.window.wait_state(lambda s: s["controls"]["组合框算法"]["dropped"] == 1,
                               "the list opened by the control")
        cell = self.window.app.find(ITEMS[1], "table cell", within=combo)
        desktop.wait_until(lambda: cell.getState().contains(desktop.pyatspi.STATE_SELECTED),
                           what="the list to show %s as the current item" % ITEMS[1])
        desktop.press_keys("Down", "Return")
        self.window.wait_state(lambda s: s["controls"]["组合框算法"]["current"] == 2
                               and s["controls"]["组合框算法"]["dropped"] == 0,
                               "item 2 chosen in the desktop's list")

    def test_06_tab_moves_the_focus_in_order(self):
        desktop.click(*desktop.center(self.window.widget("组合框算法", "combo box")))
        desktop.press_keys("Escape")
        self.window.wait_state(lambda s: s["focus"] == "组合框算法"
                               and s["controls"]["组合框算法"]["dropped"] == 0, "focus on the list")
        self.window.point_into_window()
        order = ["编辑框密码", "编辑框密文", "编辑框原文", TOOLBAR, "组合框算法"]
        boxes = {"编辑框密码": "password text", "编辑框密文": "text", "编辑框原文": "text"}
        for name in order:
            desktop.press_keys("Tab")
            state = self.window.wait_state(lambda s, n=name: s["focus"] == n,
                                           "the focus on %s" % name)
            # GTK's focus follows; the combo box keeps it on an inner button that AT-SPI does
            # not show, so there the boxes must all have lost it. In the toolbar it sits on
            # the button that the keyboard works on, the first one at first.
            for box, role in boxes.items():
                widget = self.window.widget(box, role)
                desktop.wait_until(lambda w=widget, b=box: desktop.has_focus(w) == (b == name),
                                   what="GTK's focus %s %s" % ("on" if box == name else "off", box))
            if name == TOOLBAR:
                self.assertEqual(state["controls"][TOOLBAR]["hot"], 1)
                first = self.tool_button("加强")
                desktop.wait_until(lambda: desktop.has_focus(first), what="GTK's focus on 加强")
        desktop.press_keys("shift+Tab")
        self.window.wait_state(lambda s: s["focus"] == TOOLBAR, "Shift+Tab back")
        desktop.press_keys("shift+Tab")
        self.window.wait_state(lambda s: s["focus"] == "编辑框原文", "Shift+Tab back twice")

    def test_07_mouse_selection_reaches_the_layer(self):
        self.window.clear_input()
        text = "选择ABC文字"
        desktop.type_text(text)
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == text, "the text")
        box = self.window.widget("编辑框原文", "text")
        desktop.wait_until(lambda: desktop.text_of(box) == text, what="the text shown")
        start = desktop.character_point(box, 1)
        end = desktop.character_point(box, 5)
        desktop.drag(start, end)
        # Characters 1..5 ("择ABC"): bytes 2..7, the caret at the end the drag stopped.
        state = self.window.wait_state(
            lambda s: s["controls"]["编辑框原文"]["selection"] == [2, 7], "the dragged selection")
        self.assertEqual(state["focus"], "编辑框原文")
        self.assertEqual(box.queryText().getSelection(0), (1, 5))
        # Copy through the real clipboard.
        desktop.press_keys("ctrl+c")
        desktop.wait_until(lambda: self.clipboard.text() == "择ABC", what="xclip to see 择ABC")

    def test_08_paste_from_the_desktop_clipboard(self):
        self.window.clear_input()
        self.clipboard.set_text("粘贴\n两行")
        desktop.press_keys("ctrl+v")
        state = self.window.wait_state(
            lambda s: s["controls"]["编辑框原文"]["text"] == "粘贴\r\n两行", "the pasted text")
        self.assertEqual(state["controls"]["编辑框原文"]["gbk"], "粘贴\r\n两行".encode("gbk").hex())

    def test_09_text_gbk_cannot_hold_is_refused_whole(self):
        self.window.clear_input()
        desktop.type_text("保留")
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "保留", "the text")
        beeps = self.window.state()["beeps"]
        self.clipboard.set_text("A😀B")
        desktop.press_keys("ctrl+v")
        self.window.wait_state(lambda s: s["beeps"] == beeps + 1, "the warning sound for the paste")
        desktop.type_text("😀")
        state = self.window.wait_state(lambda s: s["beeps"] == beeps + 2,
                                       "the warning sound for the typed emoji")
        self.assertEqual(state["controls"]["编辑框原文"]["text"], "保留")
        desktop.type_text("好")
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "保留好",
                               "typing going on after the refusals")

    def test_10_read_only_box_refuses_typing_but_selects(self):
        box = self.window.widget("编辑框密文", "text")
        before = self.window.control("编辑框密文")["text"]
        beeps = self.window.state()["beeps"]
        desktop.click(*desktop.center(box))
        self.window.wait_state(lambda s: s["focus"] == "编辑框密文", "the focus on the result")
        desktop.type_text("x")
        state = self.window.wait_state(lambda s: s["beeps"] > beeps, "the refusal")
        self.assertEqual(state["controls"]["编辑框密文"]["text"], before)
        desktop.press_keys("ctrl+Home", "shift+End")
        self.window.wait_state(lambda s: s["controls"]["编辑框密文"]["selection"]
                               == [0, len("183, 203, 194, 204")], "the first line selected")
        desktop.wait_until(lambda: box.queryText().getSelection(0) == (0, 18),
                           what="the widget to show the layer's selection")

    def test_11_context_menu_commands_go_to_the_control(self):
        self.window.clear_input()
        desktop.type_text("菜单文字")
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "菜单文字", "the text")
        box = self.window.widget("编辑框原文", "text")
        desktop.click(*desktop.center(box), button=3)
        for label in ("剪切", "复制", "粘贴", "删除"):
            self.window.app.find(label, "menu item")
        select_all = self.window.app.find("全选", "menu item")
        desktop.click(*desktop.center(select_all))
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["selection"] == [0, 8],
                               "everything selected")
        desktop.click(*desktop.center(box), button=3)
        desktop.click(*desktop.center(self.window.app.find("删除", "menu item")))
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "", "the text deleted")

    def test_12_middle_click_paste_goes_through_the_control(self):
        self.window.clear_input()
        desktop.type_text("前后")
        box = self.window.widget("编辑框原文", "text")
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "前后", "the text")
        desktop.wait_until(lambda: desktop.text_of(box) == "前后", what="the text shown")
        self.clipboard.set_text("中键", selection="primary")
        desktop.click(*desktop.character_point(box, 1), button=2)
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == "前中键后",
                               "the primary selection inserted by the control")

    def test_13_message_box_answered_on_the_desktop(self):
        self.window.send("messagebox")
        alert = self.window.app.find(role="alert")
        no = self.window.app.find("否", "push button", within=alert)
        for label in ("是", "取消"):
            self.window.app.find(label, "push button", within=alert)
        desktop.press_with_click(no)
        event = self.window.wait_event(lambda e: e["event"] == "messagebox", "the box's answer")
        self.assertEqual(event["result"], 7)
        # Escape closes a box that has Cancel, answering Cancel.
        self.window.send("messagebox")
        alert = self.window.app.find(role="alert")
        desktop.move_pointer(*desktop.center(alert))
        desktop.press_keys("Escape")
        event = self.window.wait_event(lambda e: e["event"] == "messagebox", "the box closed")
        self.assertEqual(event["result"], 2)

    def test_14_clicks_on_the_window_surface(self):
        x, y = self.window.client_origin
        # Below the frame label, above the toolbar.
        desktop.click(x + 300, y + 187)
        down = self.window.wait_event(lambda e: e["event"] == "mouse" and e["message"] == "down",
                                      "WM_LBUTTONDOWN")
        up = self.window.wait_event(lambda e: e["event"] == "mouse" and e["message"] == "up",
                                    "WM_LBUTTONUP")
        self.assertEqual((down["x"], down["y"], down["keys"] & 1), (300, 187, 1))
        self.assertEqual((up["x"], up["y"], up["keys"] & 1), (300, 187, 0))

    def test_15_labels_take_clicks_only_when_they_ask_for_them(self):
        # 标签3 has SS_NOTIFY and reports the click to its parent; 标签5 lets it through.
        desktop.click(*desktop.center(self.window.widget("标签3", "label")))
        self.window.wait_event(lambda e: e["event"] == "command" and e["control"] == "标签3"
                               and e["code"] == 0, "STN_CLICKED from 标签3")
        x, y, _, _ = desktop.extents(self.window.widget("标签5", "label"))
        desktop.click(x + 5, y + 5)
        down = self.window.wait_event(lambda e: e["event"] == "mouse" and e["message"] == "down",
                                      "the click through 标签5 at the window")
        self.assertEqual((down["x"], down["y"]), (x + 5 - self.window.client_origin[0],
                                                  y + 5 - self.window.client_origin[1]))

    def test_16_changes_made_on_another_thread_are_shown(self):
        self.window.send("thread 1")
        self.window.wait_event(lambda e: e["event"] == "thread", "the other thread's changes")
        password = self.window.widget("编辑框密码", "password text")
        desktop.wait_until(lambda: not password.getState().contains(
            desktop.pyatspi.STATE_SENSITIVE), what="the password box disabled")
        label = self.window.app.find("标签2乙", "label", within=self.window.frame)
        origin = self.window.client_origin
        desktop.wait_until(lambda: desktop.extents(label.parent)[:2]
                           == (origin[0] + 9, origin[1] + 185), what="标签2 moved")
        self.window.send("thread 0")
        self.window.wait_event(lambda e: e["event"] == "thread", "the changes undone")
        desktop.wait_until(lambda: password.getState().contains(desktop.pyatspi.STATE_SENSITIVE),
                           what="the password box enabled again")
        self.window.app.find("标签2", "label", within=self.window.frame)

    def test_17_filled_window_looks_right(self):
        """Every control with content, for a look at the screenshot: nothing clipped, Chinese
        drawn, the longest item inside the combo box."""
        password = self.window.widget("编辑框密码", "password text")
        desktop.click(*desktop.center(password))
        desktop.press_keys("ctrl+a", "Delete")
        desktop.type_text("sesame")
        self.window.clear_input()
        desktop.type_text("今天下午三点见")
        desktop.press_keys("Return")
        desktop.type_text("Meet at 3 pm")
        desktop.press_keys("shift+Home")
        combo = self.window.widget("组合框算法", "combo box")
        desktop.click(*desktop.center(combo))
        desktop.click(*desktop.center(self.window.app.find("算法_Rijndael_AES", "table cell",
                                                           within=combo)))
        desktop.click(*desktop.center(self.window.widget("编辑框原文", "text")))
        self.window.wait_state(
            lambda s: s["controls"]["组合框算法"]["current"] == 3
            and s["controls"]["编辑框密码"]["text"] == "sesame"
            and s["controls"]["编辑框原文"]["text"] == "今天下午三点见\r\nMeet at 3 pm",
            "the filled window")
        path = desktop.screenshot(os.path.join(ARTIFACTS, "window_filled.png"),
                                  desktop.extents(self.window.frame))
        print("\nscreenshot: %s" % path, file=sys.stderr)

    def tool_button(self, name, showing=True):
        return self.window.app.find(name, "toggle button", within=self.window.frame,
                                    showing=showing)

    def toolbar_event(self, what):
        """The next click or drop-down that the toolbar reported."""
        return self.window.wait_event(
            lambda e: e["event"] == "dropdown"
            or (e["event"] == "command" and e["control"] == TOOLBAR), what)

    def button_states(self):
        return {int(id): state for id, state in self.window.control(TOOLBAR)["states"].items()}

    def test_18_toolbar_lies_along_the_bottom_with_its_buttons(self):
        origin = self.window.client_origin
        toolbar = self.window.widget(TOOLBAR, "tool bar")
        x, y, width, height = desktop.extents(toolbar)
        # The layer sizes it to its buttons (a 2-pixel divider, 16-pixel pictures and a text
        # line: 38 pixels) along the bottom of the 412x231 client area, and GTK keeps to that.
        self.assertEqual((x - origin[0], y - origin[1], width, height), (0, 231 - 38, 412, 38))
        for name, _, tip, colour in TOOL_BUTTONS:
            button = self.tool_button(name)
            bx, by, bwidth, bheight = desktop.extents(button)
            self.assertTrue(x <= bx and bx + bwidth <= x + width and y <= by
                            and by + bheight <= y + height, "%s inside the toolbar" % name)
            self.assertEqual(button.description, tip, name)
            # The picture from the image list above the text: the disabled button shows the
            # disabled list's own picture, undimmed.
            self.assertEqual(desktop.pixel(bx + bwidth // 2, by + 9), colour, name)
        self.assertFalse(self.tool_button("禁用").getState().contains(
            desktop.pyatspi.STATE_SENSITIVE))
        self.assertFalse(desktop.is_showing(self.tool_button("隐藏", showing=False)))
        self.window.app.find("菜单 \u25be", "push button", within=self.window.frame)
        desktop.screenshot(os.path.join(ARTIFACTS, "window_toolbar.png"),
                           desktop.extents(self.window.frame))

    def test_19_clicks_reach_the_layer_and_the_pressed_look_follows_only_it(self):
        checked = lambda button: button.getState().contains(desktop.pyatspi.STATE_CHECKED)
        plain = self.tool_button("加强")
        desktop.press_with_click(plain)
        self.assertEqual(self.toolbar_event("the click on 加强")["id"], 102)
        self.assertEqual(self.button_states()[102], 4, "a click leaves a plain button as it is")
        self.assertFalse(checked(plain))
        # The program presses it, and it shows pressed; a click does not release it.
        self.window.send("button 102 6")
        self.window.wait_event(lambda e: e["event"] == "button", "the state set")
        desktop.wait_until(lambda: checked(plain), what="加强 shown pressed")
        desktop.press_with_click(plain)
        self.assertEqual(self.toolbar_event("the click on the pressed 加强")["id"], 102)
        self.assertEqual(self.button_states()[102], 6)
        self.assertTrue(checked(plain))
        self.window.send("button 102 4")
        desktop.wait_until(lambda: not checked(plain), what="加强 released by the program")
        # A check button is checked and unchecked by the control itself.
        check = self.tool_button("检查")
        for state in (5, 4):
            desktop.press_with_click(check)
            self.assertEqual(self.toolbar_event("the click on 检查")["id"], 103)
            self.assertEqual(self.button_states()[103], state)
            desktop.wait_until(lambda s=state: checked(check) == (s == 5),
                               what="检查 shown as the control holds it (%d)" % state)

    def test_20_disabled_buttons_stay_silent_and_arrows_drop_down(self):
        desktop.press_with_click(self.tool_button("禁用"))
        desktop.press_with_click(self.tool_button("菜单"))
        event = self.toolbar_event("the click on 菜单")
        self.assertEqual((event["event"], event["id"]), ("command", 105),
                         "the disabled button reported nothing")
        arrow = self.window.app.find("菜单 \u25be", "push button", within=self.window.frame)
        desktop.press_with_click(arrow)
        event = self.toolbar_event("the drop-down arrow of 菜单")
        self.assertEqual((event["event"], event["id"]), ("dropdown", 105))
        # The program enables the button; its normal picture and its clicks come back.
        self.window.send("button 106 4")
        self.window.wait_event(lambda e: e["event"] == "button", "the state set")
        enabled = self.tool_button("禁用")
        desktop.wait_until(lambda: enabled.getState().contains(desktop.pyatspi.STATE_SENSITIVE),
                           what="禁用 enabled")
        desktop.press_with_click(enabled)
        self.assertEqual(self.toolbar_event("the click on the enabled 禁用")["id"], 106)
        self.window.send("button 106 0")
        self.window.wait_event(lambda e: e["event"] == "button", "the state set")

    def test_21_tool_tips_show_while_the_toolbar_asks_for_them(self):
        pid = self.window.process.pid
        own = set(desktop.visible_windows(pid))
        tips = lambda: {w: r for w, r in desktop.visible_windows(pid).items() if w not in own}
        plain = self.tool_button("加强")
        bx, by, bwidth, bheight = desktop.extents(plain)
        desktop.hover(plain)
        shown = desktop.wait_until(tips, what="the tip of 加强 on the screen")
        (x, y, width, height), = shown.values()
        self.assertTrue(abs(x - bx) < 200 and by < y < by + bheight + 60,
                        "the tip %r near the button %r" % ((x, y), (bx, by)))
        # Under the mouse the button shows the hot list's picture.
        self.assertEqual(desktop.pixel(bx + bwidth // 2, by + 9), (250, 200, 0))
        self.window.point_into_window()
        desktop.wait_until(lambda: not tips(), what="the tip to go")
        desktop.hover(self.tool_button("菜单"))
        time.sleep(TIP_DELAY)
        self.assertEqual(tips(), {}, "a button without a tip shows none")
        self.window.point_into_window()
        self.window.send("tips 0")
        self.window.wait_event(lambda e: e["event"] == "tips", "the tool-tips style off")
        desktop.hover(plain)
        time.sleep(TIP_DELAY)
        self.assertEqual(tips(), {}, "no tips without the tool-tips style")
        self.window.point_into_window()
        self.window.send("tips 1")
        self.window.wait_event(lambda e: e["event"] == "tips", "the tool-tips style on")
        desktop.hover(plain)
        desktop.wait_until(tips, what="the tip of 加强 again")
        self.window.point_into_window()

    def focus_by_tab(self, name):
        """Moves the focus with Tab (from wherever it is) until `name` has it."""
        for _ in range(8):
            if self.window.state()["focus"] == name:
                return
            desktop.press_keys("Tab")
            time.sleep(0.1)
        self.window.wait_state(lambda s: s["focus"] == name, "the focus on %s" % name)

    def test_22_toolbar_buttons_work_from_the_keyboard(self):
        self.window.point_into_window()
        self.focus_by_tab(TOOLBAR)
        desktop.press_keys("Home")
        self.window.wait_state(lambda s: s["controls"][TOOLBAR]["hot"] == 1, "加强 the first")
        buttons = {name: self.tool_button(name) for name in ("加强", "检查", "菜单")}
        steps = [
            # keys, the keyboard's button after them (index, name), the click they make
            (["Right"], 2, "检查", None),
            (["space"], 2, "检查", 103),
            (["Return"], 2, "检查", 103),
            # The separator is skipped; the drop-down button's own part is clicked.
            (["Right"], 4, "菜单", None),
            (["space"], 4, "菜单", 105),
            # The disabled and the hidden button are never the keyboard's.
            (["Right", "Right"], 4, "菜单", None),
            (["Home"], 1, "加强", None),
            (["Return"], 1, "加强", 102),
            (["End"], 4, "菜单", None),
            (["Left"], 2, "检查", None),
        ]
        for keys, hot, name, command in steps:
            desktop.press_keys(*keys)
            self.window.wait_state(lambda s, h=hot: s["controls"][TOOLBAR]["hot"] == h,
                                   "%s the keyboard's button after %s" % (name, keys))
            desktop.wait_until(lambda b=buttons[name]: desktop.has_focus(b),
                               what="GTK's focus on %s" % name)
            if command is not None:
                event = self.toolbar_event("%s pressed by %s" % (name, keys))
                self.assertEqual((event["event"], event["id"]), ("command", command))
        # Space and Enter press as a click does: the check button turned twice, the plain
        # button left as the program set it.
        states = self.button_states()
        self.assertEqual((states[102], states[103]), (4, 4))
        self.assertFalse(buttons["加强"].getState().contains(desktop.pyatspi.STATE_CHECKED))
        clicks = [e for e in self.window.seen if e["event"] == "dropdown"
                  or (e["event"] == "command" and e["control"] == TOOLBAR)]
        self.assertEqual(clicks, [], "no other click")
        desktop.press_keys("Tab")
        self.window.wait_state(lambda s: s["focus"] == "组合框算法", "Tab out of the toolbar")

    @staticmethod
    def ring(rect, width):
        """The screen's pixels within `width` of the rectangle's edges, as a list."""
        x, y, w, h = rect
        data = desktop.region(rect)
        pixels = []
        for row in range(h):
            for column in range(w):
                if min(row, column, h - 1 - row, w - 1 - column) < width:
                    at = (row * w + column) * 3
                    pixels.append(tuple(data[at:at + 3]))
        return pixels

    def test_23_the_focused_control_is_marked(self):
        mark = (0x35, 0x84, 0xe4)
        edit_boxes = [("编辑框密码", "password text"), ("编辑框密文", "text"), ("编辑框原文", "text")]
        outer = {}
        for name, role in edit_boxes:
            widget = self.window.widget(name, role)
            outer[name] = desktop.extents(widget if role != "text" else widget.parent)
        outer["组合框算法"] = desktop.extents(self.window.widget("组合框算法", "combo box"))
        outer["加强"] = desktop.extents(self.tool_button("加强"))
        self.window.point_into_window()
        self.focus_by_tab(TOOLBAR)
        desktop.press_keys("End")
        self.window.wait_state(lambda s: s["controls"][TOOLBAR]["hot"] == 4, "菜单 the keyboard's")
        # Nothing but the toolbar's 菜单 has the focus: the rings as they look without it.
        plain = {name: self.ring(rect, 3) for name, rect in outer.items()}
        for name, _ in edit_boxes:
            self.assertEqual(plain[name].count(mark), 0, "%s marked without the focus" % name)

        def marked(name):
            ring = self.ring(outer[name], 3)
            if name.startswith("编辑框"):
                _, _, w, h = outer[name]
                # The whole frame in the selection colour.
                return ring.count(mark) >= 2 * (w + h) - 4
            return sum(1 for a, b in zip(ring, plain[name]) if a != b) >= 8

        for name, _ in edit_boxes + [("组合框算法", None)]:
            self.focus_by_tab(name)
            desktop.wait_until(lambda n=name: marked(n), what="the focus marked on %s" % name)
            for other, _ in edit_boxes:
                if other != name:
                    self.assertEqual(self.ring(outer[other], 3).count(mark), 0,
                                     "%s marked while %s has the focus" % (other, name))
        self.focus_by_tab(TOOLBAR)
        desktop.press_keys("Home")
        desktop.wait_until(lambda: marked("加强"), what="the focus marked on 加强")
        path = desktop.screenshot(os.path.join(ARTIFACTS, "window_focus_on_toolbar.png"),
                                  desktop.extents(self.window.frame))
        print("\nscreenshot: %s" % path, file=sys.stderr)

    def menu_items(self):
        """The context menu's items now on the screen: name -> accessible."""
        items = {}
        for label in ("剪切", "复制", "粘贴", "删除", "全选"):
            items[label] = self.window.app.find(label, "menu item")
        return items

    def test_24_shift_f10_and_the_menu_key_open_the_context_menu_at_the_caret(self):
        self.window.clear_input()
        text = "右键菜单ABC"
        desktop.type_text(text)
        desktop.press_keys("shift+Left", "shift+Left", "shift+Left")
        end = gbk_length(text)
        self.window.wait_state(
            lambda s: s["controls"]["编辑框原文"]["text"] == text
            and s["controls"]["编辑框原文"]["selection"] == [end - 3, end], "ABC selected")
        box = self.window.widget("编辑框原文", "text")
        desktop.wait_until(lambda: box.queryText().caretOffset == len(text) - 3,
                           what="the caret shown before ABC")
        caret_x, caret_y = desktop.character_point(box, len(text) - 3)
        cases = [("shift+F10", "编辑框原文", "text", True, True),
                 ("Menu", "编辑框原文", "text", True, True),
                 ("Menu", "编辑框密码", "password text", False, True),
                 ("shift+F10", "编辑框密文", "text", True, False)]
        for key, name, role, can_copy, editable in cases:
            widget = self.window.widget(name, role)
            if name != "编辑框原文":
                desktop.click(*desktop.center(widget))
                desktop.press_keys("ctrl+a")
                self.window.wait_state(lambda s, n=name: s["focus"] == n
                                       and s["controls"][n]["selection"][1] > 0,
                                       "%s focused, its text selected" % name)
                time.sleep(0.3)
                self.window.point_into_window()
            desktop.press_keys(key)
            items = self.menu_items()
            sensitive = {label: item.getState().contains(desktop.pyatspi.STATE_SENSITIVE)
                         for label, item in items.items()}
            self.assertEqual(sensitive, {"剪切": can_copy and editable, "复制": can_copy,
                                         "粘贴": editable, "删除": editable, "全选": True},
                             "%s in %s" % (key, name))
            x, y, _, _ = desktop.extents(items["剪切"])
            if name == "编辑框原文":
                # Below the caret, not at the pointer.
                self.assertTrue(abs(x - caret_x) < 24 and 0 < y - caret_y < 40,
                                "menu at %r, caret at %r" % ((x, y), (caret_x, caret_y)))
            else:
                bx, by, bw, bh = desktop.extents(widget)
                self.assertTrue(bx - 4 <= x <= bx + bw and by < y <= by + bh + 40,
                                "menu at %r, box at %r" % ((x, y), (bx, by, bw, bh)))
            desktop.press_keys("Escape")
            desktop.wait_until(lambda i=items["剪切"]: not desktop.is_showing(i),
                               what="the menu closed by Escape")
        # An item chosen from the keyboard's menu reaches the control as from the mouse's.
        desktop.click(*desktop.center(box))
        desktop.press_keys("ctrl+End")
        self.window.wait_state(lambda s: s["focus"] == "编辑框原文"
                               and s["controls"]["编辑框原文"]["selection"] == [end, end],
                               "the caret at the end")
        self.window.point_into_window()
        desktop.press_keys("shift+F10")
        desktop.press_with_click(self.menu_items()["全选"])
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["selection"] == [0, end],
                               "select all from the menu")
        self.assertIsNone(self.window.process.poll(), "Escape closed the menus only")

    def test_25_child_windows_draw_the_frames_their_styles_ask_for(self):
        x, y = self.window.client_origin
        black, shadow, dark, light, white = ((0, 0, 0), (160, 160, 160), (105, 105, 105),
                                             (227, 227, 227), (255, 255, 255))
        # (left, top) of each panel in the client area, 30 x 10; the expected colours at points
        # relative to its top-left corner.
        frames = {
            "thin border": ((230, 182), {(0, 0): black, (29, 9): black, (15, 0): black,
                                         (0, 5): black, (29, 5): black, (15, 9): black}),
            "client edge": ((340, 182), {(0, 0): shadow, (15, 0): shadow, (0, 5): shadow,
                                         (1, 1): dark, (15, 1): dark, (1, 5): dark,
                                         (29, 9): white, (15, 9): white, (29, 5): white,
                                         (28, 8): light, (15, 8): light, (28, 5): light}),
        }
        for name, ((left, top), points) in frames.items():
            for (dx, dy), colour in points.items():
                desktop.wait_until(
                    lambda p=(x + left + dx, y + top + dy), c=colour: desktop.pixel(*p) == c,
                    what="%s: %r at %r (now %r)" % (name, colour, (dx, dy),
                                                    desktop.pixel(x + left + dx, y + top + dy)))
        desktop.screenshot(os.path.join(ARTIFACTS, "window_child_frames.png"),
                           desktop.extents(self.window.frame))

    def test_26_text_dragged_within_a_box_moves_in_the_control(self):
        self.window.clear_input()
        text = "甲乙ABC丙丁XYZ"
        desktop.type_text(text)
        self.window.wait_state(lambda s: s["controls"]["编辑框原文"]["text"] == text, "the text")
        box = self.window.widget("编辑框原文", "text")
        desktop.wait_until(lambda: desktop.text_of(box) == text, what="the text shown")

        def end_point(offset):
            """Just inside the right edge of character `offset`."""
            x, y, width, height = box.queryText().getCharacterExtents(offset,
                                                                       desktop.pyatspi.DESKTOP_COORDS)
            return x + width - 2, y + height // 2

        def past_the_end(offset):
            """Beyond the last character `offset`, on its line."""
            x, y = end_point(offset)
            return x + 12, y

        cases = [
            # what is moved (characters), where it is dropped, the text and selection after
            ("ABC forward to the end", (2, 5), lambda: past_the_end(len(text) - 1),
             "甲乙丙丁XYZABC", ["甲乙丙丁XYZ", "ABC"]),
            ("XYZ back to the start", (4, 7), lambda: desktop.character_point(box, 0),
             "XYZ甲乙丙丁ABC", ["", "XYZ"]),
        ]
        for name, (first, last), drop, after, (before_moved, moved) in cases:
            desktop.drag(desktop.character_point(box, first), end_point(last - 1))
            start = gbk_length(desktop.text_of(box)[:first])
            end = gbk_length(desktop.text_of(box)[:last])
            self.window.wait_state(lambda s, r=[start, end]: sorted(
                s["controls"]["编辑框原文"]["selection"]) == r, "%s: selected" % name)
            # Pressed inside the selection, the text goes with the pointer.
            desktop.drag(desktop.character_point(box, first + 1), drop(), steps=12, hold=0.5)
            at = gbk_length(before_moved)
            state = self.window.wait_state(
                lambda s, a=after: s["controls"]["编辑框原文"]["text"] == a, "%s: moved" % name)
            self.assertEqual(sorted(state["controls"]["编辑框原文"]["selection"]),
                             [at, at + gbk_length(moved)], "%s: the moved text selected" % name)
            desktop.wait_until(lambda a=after: desktop.text_of(box) == a,
                               what="%s: the box showing the control's text" % name)

    def test_27_the_wheel_on_a_closed_combo_box_chooses_and_the_layer_hears_it(self):
        combo = self.window.widget("组合框算法", "combo box")
        self.focus_by_tab("组合框算法")
        desktop.press_keys("Home")
        self.window.wait_state(lambda s: s["controls"]["组合框算法"]["current"] == 0, "item 0")
        self.window.seen.clear()
        # Wheel down twice, then up once, over the closed box.
        for button, current in ((5, 1), (5, 2), (4, 1)):
            desktop.click(*desktop.center(combo), button=button)
            state = self.window.wait_state(
                lambda s, c=current: s["controls"]["组合框算法"]["current"] == c,
                "item %d after the wheel" % current)
            self.assertEqual(state["controls"]["组合框算法"]["dropped"], 0, "the list stays closed")
            self.assertEqual(state["controls"]["组合框算法"]["text"], ITEMS[current])
            self.window.wait_event(lambda e: e["event"] == "command" and e["control"] == "组合框算法"
                                   and e["code"] == 1, "CBN_SELCHANGE for item %d" % current)
        self.window.point_into_window()

    def test_99_escape_ends_the_window(self):
        desktop.click(*desktop.center(self.window.widget("编辑框原文", "text")))
        desktop.press_keys("Escape")
        self.window.wait_event(lambda e: e["event"] == "escape", "Escape at the window")
        self.window.wait_event(lambda e: e["event"] == "close-request", "the close")
        self.window.wait_event(lambda e: e["event"] == "exit", "the end of the loop")
        self.assertEqual(self.window.process.wait(timeout=10), 0, "\n".join(self.window.stderr))
        complaints = [line for line in self.window.stderr
                      if "-CRITICAL" in line or "-WARNING" in line or "runtime error" in line]
        self.assertEqual(complaints, [], "GTK, GLib or the sanitizers complained")


class WindowManagerTest(unittest.TestCase):
    """What a window manager does to the window, each with a program of its own."""

    def test_a_move_reaches_the_layer(self):
        window = TestWindow()
        try:
            xid = desktop.wait_until(lambda: desktop.x_windows("^Quillan", window.process.pid),
                                     what="the window's X id")[0]
            # The layer's window rectangle holds the classic frame around the client area.
            before = window.state()["window"]
            self.assertEqual(before[:2], [window.client_origin[0] - 3,
                                          window.client_origin[1] - 22])
            desktop.move_window(xid, 100, 120)
            state = window.wait_state(lambda s: s["window"][:2] == [97, 98],
                                      "the layer to follow the move")
            self.assertEqual(state["window"][2] - state["window"][0], 418)
            self.assertEqual(state["window"][3] - state["window"][1], 256)
            desktop.wait_until(lambda: desktop.extents(window.frame)[:2] == (100, 120),
                               what="the window to stay where it was moved")
        finally:
            window.close()

    def test_close_request_goes_to_the_layer(self):
        window = TestWindow()
        try:
            xids = desktop.wait_until(lambda: desktop.x_windows("^Quillan", window.process.pid),
                                      what="the window's X id")
            desktop.request_close(xids[0])
            window.wait_event(lambda e: e["event"] == "close-request", "the close request")
            window.wait_event(lambda e: e["event"] == "exit", "the end of the loop")
            self.assertEqual(window.process.wait(timeout=10), 0, "\n".join(window.stderr))
        finally:
            window.close()


if __name__ == "__main__":
    PROGRAM = sys.argv[1]
    ARTIFACTS = sys.argv[2] if len(sys.argv) > 2 else os.getcwd()
    os.makedirs(ARTIFACTS, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
