#!/usr/bin/python3
"""The Quillan tool end to end, as a user meets it: the real quillan program on the test
desktop, driven by real X input (xdotool) and read through the accessibility bus, with its
ciphertexts carried over the real clipboard to quillan-cli and back.

    tool_gui_test.py QUILLAN QUILLAN_CLI [ARTIFACT_DIR]   (run inside tests/gui/xvfb_session.py)
"""

import os
import re
import subprocess
import sys
import threading
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "gui"))
try:
    import desktop  # noqa: E402
except ImportError as missing:  # python3-pyatspi (tools/dev.sh installs it)
    print("skipped: %s" % missing, file=sys.stderr)
    sys.exit(77)

QUILLAN = None
QUILLAN_CLI = None
ARTIFACTS = None

TOOLBAR = "工具条1"
BUTTONS = ["加强", "加密", "解密", "复制", "粘贴", "退出"]
COPIED = "加密内容已复制到粘贴板！"
NO_PASSWORD = "请输入密码。"
NOTICE_TITLE = "提示信息"
# The window's client area (no window manager draws a frame here).
CLIENT_SIZE = (412, 231)
CODE_LIST = re.compile(r"^\d+(, \d+)*$")
PAIR_TEXT = re.compile(r"^[0-9A-Za-z]+$")


def cli(*args, text, password):
    """quillan-cli with the password in its environment; its standard output without the line
    break it ends with."""
    done = subprocess.run([QUILLAN_CLI] + list(args), input=text.encode(),
                          stdout=subprocess.PIPE, stderr=subprocess.PIPE, check=False,
                          timeout=60, env=dict(os.environ, QUILLAN_PASSWORD=password))
    if done.returncode != 0:
        raise AssertionError("quillan-cli %s: exit %d: %s" % (" ".join(args), done.returncode,
                                                             done.stderr.decode()))
    output = done.stdout.decode()
    return output[:-1] if output.endswith("\n") else output


class Tool:
    """One run of the quillan program and its window as the accessibility bus shows it."""

    def __init__(self):
        self.process = subprocess.Popen([QUILLAN], stdin=subprocess.DEVNULL,
                                        stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        self.output = []
        self.readers = [threading.Thread(target=self._read, args=(stream,), daemon=True)
                        for stream in (self.process.stdout, self.process.stderr)]
        for reader in self.readers:
            reader.start()
        self.app = desktop.Application(self.process.pid)
        self.frame = self.app.find("Quillan", "frame")
        self.origin = desktop.extents(self.frame)[:2]
        self.toolbar = self.app.find(TOOLBAR, "tool bar", within=self.frame)
        # Keys go to the window under the pointer on a desktop without a window manager.
        self.rest_pointer()

    def _read(self, stream):
        for line in stream:
            self.output.append(line.decode(errors="replace").rstrip("\n"))

    def widget(self, name, role):
        return self.app.find(name, role, within=self.frame)

    def button(self, name):
        return self.app.find(name, "toggle button", within=self.toolbar)

    def rest_pointer(self):
        """Puts the pointer inside the window, over no button (the frame's empty corner)."""
        desktop.move_pointer(self.origin[0] + 20, self.origin[1] + 95)

    def press(self, name):
        # A real click: copy and the notices open modal boxes, which the accessible action
        # would run inside the accessibility bus's own dispatch.
        desktop.press_with_click(self.button(name))

    def text(self, name):
        return desktop.text_of(self.widget(name, "text"))

    def type_into(self, name, role, text):
        """Empties the box through the keyboard and types the text, as a user does."""
        box = self.widget(name, role)
        shown = text if role == "text" else "*" * len(text)
        desktop.click(*desktop.center(box))
        desktop.wait_until(lambda: desktop.has_focus(box), what="the focus in %s" % name)
        # xdotool lends a spare key code to each character the keyboard lacks and takes it back
        # right after the key; a client that reads the key map late (a loaded machine) then
        # sees no character at all. One more try tells that apart from the program losing it.
        for attempt in (1, 2):
            desktop.press_keys("ctrl+a", "Delete")
            if text:
                desktop.type_text(text)
            try:
                desktop.wait_until(lambda: desktop.text_of(box) == shown,
                                   timeout=desktop.DEFAULT_TIMEOUT / attempt,
                                   what="%s to show %r" % (name, shown))
                return
            except desktop.DesktopError:
                if attempt == 2:
                    raise

    def choose_algorithm(self, item):
        combo = self.widget("组合框算法", "combo box")
        desktop.click(*desktop.center(combo))
        cell = self.app.find(item, "table cell", within=combo)
        desktop.click(*desktop.center(cell))
        desktop.wait_until(lambda: not desktop.is_showing(cell), what="the list to close")

    def answer_notice(self, message):
        """Checks the information box that is up (its message and title) and closes it with
        its button."""
        alert = self.app.find(role="alert")
        self.app.find(message, "label", within=alert)
        desktop.wait_until(lambda: desktop.x_windows("^%s$" % NOTICE_TITLE, self.process.pid),
                           what="a window titled %s" % NOTICE_TITLE)
        desktop.press_with_click(self.app.find("确定", "push button", within=alert))
        desktop.wait_until(lambda: not desktop.x_windows("^%s$" % NOTICE_TITLE,
                                                         self.process.pid),
                           what="the box to close")
        self.rest_pointer()

    def is_pressed(self, name):
        return self.button(name).getState().contains(desktop.pyatspi.STATE_CHECKED)

    def look_of(self, name):
        return desktop.region(desktop.extents(self.button(name)))

    def settled_look_of(self, name):
        """The button's pixels once two looks in a row agree (the mouse leaving it redraws it
        a moment later)."""
        last = [None]

        def settled():
            look = self.look_of(name)
            agreed = look == last[0]
            last[0] = look
            return look if agreed else None

        return desktop.wait_until(settled, what="the look of %s to settle" % name)

    def wait_exit(self):
        try:
            return self.process.wait(timeout=15)
        finally:
            self.close()

    def complaints(self):
        return [line for line in self.output
                if "-CRITICAL" in line or "-WARNING" in line or "runtime error" in line]

    def close(self):
        if self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        # The readers end with the program's output.
        for reader in self.readers:
            reader.join(timeout=10)
        self.process.stdout.close()
        self.process.stderr.close()


class ToolTest(unittest.TestCase):
    """One run of the tool for the whole class, in order, as one session of a user."""

    tool = None
    clipboard = None

    @classmethod
    def setUpClass(cls):
        cls.tool = Tool()
        cls.clipboard = desktop.Clipboard()

    @classmethod
    def tearDownClass(cls):
        cls.clipboard.close()
        cls.tool.close()

    def setUp(self):
        self.assertIsNone(self.tool.process.poll(), "the program ended early:\n%s"
                          % "\n".join(self.tool.output))
        self.tool.rest_pointer()

    def round_trip(self, algorithm, cli_algorithm, password, text, expected, mode_args,
                   screenshot=None):
        """Encrypts `text` in the window, copies the ciphertext, pastes it back and decrypts
        it; the copied ciphertext also decrypts with quillan-cli. Returns the ciphertext.
        `screenshot` names a picture of the window taken right after the encryption."""
        tool = self.tool
        tool.choose_algorithm(algorithm)
        tool.type_into("编辑框密码", "password text", password)
        tool.type_into("编辑框原文", "text", text)
        before = tool.text("编辑框密文")
        tool.press("加密")
        pattern = PAIR_TEXT if mode_args else CODE_LIST
        cipher = desktop.wait_until(
            lambda: (lambda t: t if t != before and pattern.match(t) else None)(
                tool.text("编辑框密文")), what="the ciphertext in 编辑框密文")
        if screenshot:
            tool.rest_pointer()
            path = desktop.screenshot(os.path.join(ARTIFACTS, screenshot),
                                      desktop.extents(tool.frame))
            print("\nscreenshot: %s" % path, file=sys.stderr)

        tool.press("复制")
        tool.answer_notice(COPIED)
        self.assertEqual(self.clipboard.text(), cipher, "the clipboard holds the ciphertext")
        self.assertEqual(cli("decrypt", "-a", cli_algorithm, *mode_args, text=cipher,
                             password=password), expected, "quillan-cli decrypts the copy")

        tool.press("粘贴")
        desktop.wait_until(lambda: tool.text("编辑框原文") == cipher
                           and tool.text("编辑框密文") == "", what="the paste of the ciphertext")
        tool.press("解密")
        desktop.wait_until(lambda: tool.text("编辑框密文") == expected,
                           what="%r decrypted in the window" % expected)
        return cipher

    def test_01_window_at_start(self):
        tool = self.tool
        x, y, width, height = desktop.extents(tool.toolbar)
        # Along the bottom edge of the client area, across its width.
        self.assertEqual((x - tool.origin[0], y - tool.origin[1] + height, width),
                         (0, CLIENT_SIZE[1], CLIENT_SIZE[0]))
        placed = []
        for name in BUTTONS:
            button = tool.button(name)
            bx, by, bwidth, bheight = desktop.extents(button)
            self.assertTrue(x <= bx and bx + bwidth <= x + width and y <= by
                            and by + bheight <= y + height, "%s is not clipped" % name)
            self.assertFalse(tool.is_pressed(name), name)
            # Its picture above the text: a 16x16 square that is not all background.
            picture = desktop.region((bx + bwidth // 2 - 8, by + 1, 16, 16))
            colours = {picture[i:i + 3] for i in range(0, len(picture), 3)}
            self.assertGreater(len(colours), 4, "%s shows a picture" % name)
            placed.append((bx, name))
        self.assertEqual([name for _, name in sorted(placed)], BUTTONS)
        self.assertEqual(tool.button("加强").description, "增加加密强度")
        self.assertEqual(tool.text("编辑框原文"), "")
        self.assertEqual(tool.text("编辑框密文"), "")

    def test_02_normal_mode_round_trip(self):
        text = "今天下午三点见，老地方。"
        cipher = self.round_trip("算法_Rijndael_AES", "aes", "sesame 芝麻", text, text, [])
        self.assertEqual(cli("encrypt", "-a", "aes", text=text, password="sesame 芝麻"),
                         cipher, "the window and quillan-cli encrypt alike")

    def test_03_strengthened_mode_round_trip(self):
        tool = self.tool
        unpressed = tool.settled_look_of("加强")
        tool.press("加强")
        desktop.wait_until(lambda: tool.is_pressed("加强"), what="加强 shown pressed")
        tool.rest_pointer()
        pressed = desktop.wait_until(
            lambda: (lambda look: look if look != unpressed else None)(
                tool.settled_look_of("加强")), what="the pressed look of 加强 on the screen")
        # Strengthened encryption drops the spaces around the text.
        self.round_trip("算法_Twofish", "twofish", "口令", "  明天上午九点，在老地方见。  ",
                        "明天上午九点，在老地方见。", ["--strong"], screenshot="quillan-window.png")
        self.assertTrue(tool.is_pressed("加强"), "the other buttons leave 加强 pressed")
        tool.rest_pointer()
        self.assertEqual(tool.settled_look_of("加强"), pressed)
        tool.press("加强")
        desktop.wait_until(lambda: not tool.is_pressed("加强"), what="加强 released")
        tool.rest_pointer()
        desktop.wait_until(lambda: tool.look_of("加强") == unpressed,
                           what="加强 to look as at the start")

    def test_04_ciphertexts_of_quillan_cli_decrypt_in_the_window(self):
        tool = self.tool
        tool.choose_algorithm("算法_Serpent")
        tool.type_into("编辑框密码", "password text", "门 key")
        for strong in (False, True):
            if strong:
                tool.press("加强")
                desktop.wait_until(lambda: tool.is_pressed("加强"), what="加强 pressed")
            text = "命令行加密的文字 %s" % ("强" if strong else "普通")
            mode = ["--strong"] if strong else []
            cipher = cli("encrypt", "-a", "serpent", *mode, text=text, password="门 key")
            self.clipboard.set_text(cipher)
            tool.press("粘贴")
            desktop.wait_until(lambda: tool.text("编辑框原文") == cipher,
                               what="the pasted ciphertext")
            tool.press("解密")
            desktop.wait_until(lambda: tool.text("编辑框密文") == text,
                               what="%r decrypted in the window" % text)
        tool.press("加强")
        desktop.wait_until(lambda: not tool.is_pressed("加强"), what="加强 released")

    def test_05_empty_password_asks_for_it_and_changes_nothing(self):
        tool = self.tool
        tool.type_into("编辑框原文", "text", "没有密码的文字")
        tool.type_into("编辑框密码", "password text", "")
        result = tool.text("编辑框密文")
        self.assertNotEqual(result, "", "a result from before stays")
        for button in ("加密", "解密"):
            tool.press(button)
            tool.answer_notice(NO_PASSWORD)
            self.assertEqual(tool.text("编辑框原文"), "没有密码的文字")
            self.assertEqual(tool.text("编辑框密文"), result)
            self.assertEqual(desktop.text_of(tool.widget("编辑框密码", "password text")), "")

    def test_06_paste_of_a_text_gbk_cannot_hold_names_the_character(self):
        tool = self.tool
        tool.type_into("编辑框原文", "text", "我打的字")
        result = tool.text("编辑框密文")
        self.clipboard.set_text("复制来的😀文字")
        tool.press("粘贴")
        tool.answer_notice("粘贴板上的文字含有不能使用的字符：U+1F600，没有粘贴。")
        self.assertEqual(tool.text("编辑框原文"), "我打的字")
        self.assertEqual(tool.text("编辑框密文"), result)

    def test_07_multi_line_texts_cross_between_the_window_and_quillan_cli(self):
        """The boxes hold line breaks as CR LF and quillan-cli's files as LF: a text of several
        lines encrypted in the window decrypts with quillan-cli to the file's text and gives
        the ciphertext that quillan-cli gives for the file, and the other way round."""
        tool = self.tool
        password = "多行 key"
        tool.choose_algorithm("算法_Rijndael_AES")
        tool.type_into("编辑框密码", "password text", password)
        text = "第一行：明天见\n第二行 second line\n\n第四行"
        self.clipboard.set_text(text)
        tool.press("粘贴")
        desktop.wait_until(lambda: tool.text("编辑框原文") == text, what="the pasted lines")
        tool.press("加密")
        cipher = desktop.wait_until(
            lambda: (lambda t: t if CODE_LIST.match(t) else None)(tool.text("编辑框密文")),
            what="the ciphertext of the lines")
        tool.press("复制")
        tool.answer_notice(COPIED)
        self.assertEqual(self.clipboard.text(), cipher)
        self.assertEqual(cli("decrypt", "-a", "aes", text=cipher, password=password), text,
                         "quillan-cli decrypts the window's lines with the file's line breaks")
        self.assertEqual(cli("encrypt", "-a", "aes", text=text, password=password), cipher,
                         "the file's text gives the window's ciphertext")

        lines = "命令行加密的\n两行文字\n"
        cipher = cli("encrypt", "-a", "aes", text=lines, password=password)
        self.clipboard.set_text(cipher)
        tool.press("粘贴")
        desktop.wait_until(lambda: tool.text("编辑框原文") == cipher, what="the pasted ciphertext")
        tool.press("解密")
        desktop.wait_until(lambda: tool.text("编辑框密文") == lines,
                           what="the lines decrypted in the window")
        tool.press("复制")
        tool.answer_notice(COPIED)
        self.assertEqual(self.clipboard.text(), lines, "the window's lines copied out as they were")

    def test_99_escape_closes_the_window_and_ends_the_program(self):
        tool = self.tool
        desktop.click(*desktop.center(tool.widget("编辑框原文", "text")))
        desktop.press_keys("Escape")
        self.assertEqual(tool.wait_exit(), 0, "\n".join(tool.output))
        self.assertEqual(tool.complaints(), [], "GTK, GLib or the runtime complained")


class ExitTest(unittest.TestCase):
    def test_exit_button_ends_the_program(self):
        tool = Tool()
        try:
            tool.type_into("编辑框原文", "text", "退出前的文字")
            tool.press("退出")
            self.assertEqual(tool.wait_exit(), 0, "\n".join(tool.output))
            self.assertEqual(tool.complaints(), [])
        finally:
            tool.close()


if __name__ == "__main__":
    QUILLAN, QUILLAN_CLI = sys.argv[1], sys.argv[2]
    ARTIFACTS = sys.argv[3] if len(sys.argv) > 3 else os.getcwd()
    os.makedirs(ARTIFACTS, exist_ok=True)
    unittest.main(argv=sys.argv[:1], verbosity=2)
