#!/usr/bin/env python3
"""Draws every target's output with its library's own call, as a model of
that library written from its source draws it (libraries/), and compares
the panel with convert's --preview, pixel for pixel; reads each output back
with render; reads binary files by their documented layouts.

    run.py --cli monoslate-cli --micropython FOLDER [--rustc RUSTC] [--only TARGET]

The picture is an "F" with dots in its corners, 37 x 21: a black stem and
bar, a red bar (black in one bit, dark grey in four greys), a light grey
block (white in one bit) on white. Each target draws it as a whole frame
of its own size, and, where its call draws images where they stand, as the
partial image of a larger panel, at an odd x.
"""

import argparse
import os
import re
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent
LIBRARIES = HERE / "libraries"

# The fixture, a character a pixel: K black, W white, R red, L light grey.
F = []
for y in range(21):
    row = ["W"] * 37
    if y in (0, 20):
        row[0] = row[36] = "K"
    if 3 <= y <= 17:
        row[4:9] = "K" * 5
    if 3 <= y <= 5:
        row[4:21] = "K" * 17
    if 9 <= y <= 11:
        row[9:16] = "R" * 7
    if 12 <= y <= 16:
        row[24:31] = "L" * 7
    F.append("".join(row))
FIXTURE_RGB = {"K": (0, 0, 0), "W": (255, 255, 255), "R": (0xC8, 0x1E, 0x1E), "L": (0xAA, 0xAA, 0xAA)}
LOOKS = {(0, 0, 0): "K", (255, 255, 255): "W", (0x55, 0x55, 0x55): "D", (0xAA, 0xAA, 0xAA): "L",
         (0xC8, 0x1E, 0x1E): "R", (0xE6, 0xC8, 0x00): "R"}

FORMS = {"1": [], "greys": ["--depth", "2"], "bwr": ["--colours", "bwr"], "bwy": ["--colours", "bwy"]}
FRAME_PANEL = (37, 21)
PARTIAL_PANEL = (51, 27)  # the picture centred at x 7, y 3

# target: (model, forms, displays, draws partial images)
TARGETS = {
    "adafruit-gfx": ("gfx", ["1", "bwr"], ["epaper", "oled"], True),
    "adafruit-gfx-xbitmap": ("gfx", ["1", "bwr"], ["epaper", "oled"], True),
    "u8g2-xbm": ("u8g2", ["1"], ["epaper", "oled"], True),
    "u8g2-bitmap": ("u8g2", ["1"], ["epaper", "oled"], True),
    "u8g2-buffer": ("u8g2", ["1"], ["epaper", "oled"], False),
    "ssd1306-buffer": ("ssd1306", ["1"], ["oled"], False),
    "gxepd2": ("gxepd2", ["1", "bwr", "bwy"], ["epaper"], True),
    "gxepd2-image": ("gxepd2", ["1", "bwr"], ["epaper"], True),
    "waveshare": ("waveshare", ["1", "greys", "bwr"], ["epaper"], False),
    "micropython": ("micropython", ["1", "greys", "bwr"], ["epaper", "oled"], True),
    "embedded-graphics": ("rust", ["1", "greys"], ["epaper", "oled"], True),
    "lvgl8": ("lvgl", ["1", "greys"], ["epaper"], True),
    "lvgl9": ("lvgl", ["1", "greys"], ["epaper"], True),
    "lvgl8-bin": ("lvgl-bin", ["1", "greys"], ["epaper"], False),
    "lvgl9-bin": ("lvgl-bin", ["1", "greys"], ["epaper"], False),
    "raw": ("raw", ["1", "greys", "bwr"], ["epaper"], False),
    "bmp": ("bmp", ["1", "greys", "bwr"], ["epaper"], False),
}


def png(path, rows):
    """Writes the fixture as an RGB PNG."""
    raw = b"".join(b"\0" + b"".join(bytes(FIXTURE_RGB[c]) for c in row) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", len(rows[0]), len(rows), 8, 2, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw))
                          + chunk(b"IEND", b""))


def run(command, **kwargs):
    result = subprocess.run(command, capture_output=True, **kwargs)
    if result.returncode != 0:
        raise Failure("failed: " + " ".join(map(str, command)) + "\n" + result.stdout.decode(errors="replace")
                      + result.stderr.decode(errors="replace"))
    return result


class Failure(Exception):
    pass


def picture_grid(path, size):
    """A picture ImageMagick reads, a character a pixel."""
    data = run(["convert", str(path), "-depth", "8", "rgb:-"]).stdout
    w, h = size
    if len(data) != w * h * 3:
        raise Failure(f"{path} is not {w} x {h}")
    grid = []
    for y in range(h):
        grid.append("".join(LOOKS.get(tuple(data[(y * w + x) * 3:(y * w + x) * 3 + 3]), "!") for x in range(w)))
    return grid


def calls(text, mark):
    """The frame's call and the partial image's from the comment a text ends with."""
    lines = text.rstrip("\n").split("\n")
    block = []
    while lines and lines[-1].startswith(mark + " "):
        block.insert(0, lines.pop()[len(mark) + 1:])
    frame, partial = [], []
    target = frame
    for line in block:
        if line.startswith("The picture alone"):
            target = partial
        else:
            target.append(line)
    if not frame:
        raise Failure("the text does not end with its call")
    return frame, partial


def constant(text, name):
    found = re.search(r"\b" + name + r"\b\s*(?::\s*\w+\s*)?=?\s*(\d+)", text)
    if not found:
        raise Failure(f"no {name} in the text")
    return int(found.group(1))


def compare(drawn, expected, rect, what):
    x0, y0, w, h = rect
    for y in range(y0, y0 + h):
        got = drawn[y][x0:x0 + w]
        want = expected[y][x0:x0 + w]
        if got != want:
            raise Failure(f"{what}: row {y} from x {x0} differs\n  drawn    {got}\n  preview  {want}\n"
                          + "drawn:\n" + "\n".join(drawn) + "\npreview:\n" + "\n".join(expected))


class Case:
    def __init__(self, options, target, form, display, partial, work):
        self.o = options
        self.target = target
        self.model, _, _, _ = TARGETS[target]
        self.form = form
        self.display = display
        self.partial = partial
        self.panel = PARTIAL_PANEL if partial else (40, 24) if target == "u8g2-buffer" else FRAME_PANEL
        self.work = work
        self.name = f"{target} {form} {display}" + (" partial" if partial else "")

    def options(self):
        w, h = self.panel
        o = ["--target", self.target, "--size", f"{w}x{h}"] + FORMS[self.form]
        if self.display != "epaper" or self.target in ("lvgl8", "lvgl9"):
            o += ["--display", self.display] if self.display != "epaper" else []
        if self.partial:
            o.append("--center")
        return o

    def convert(self):
        ext = {"micropython": ".py", "rust": ".rs", "lvgl-bin": ".bin", "raw": ".bin", "bmp": ".bmp",
               "lvgl": ".c"}.get(self.model, ".h")
        self.out = self.work / ("frame" + ext)
        self.preview = self.work / "preview.png"
        run([self.o.cli, "convert", *self.options(), "--name", "F", "--preview", str(self.preview), "-o",
             str(self.out), str(self.o.fixture)])
        self.expected = picture_grid(self.preview, self.panel)
        if self.form in ("1", "greys"):
            assert not any("R" in row for row in self.expected)
        return self.out

    def rect(self, text):
        if not self.partial:
            return (0, 0) + self.panel
        return (constant(text, "F_PARTIAL_X"), constant(text, "F_PARTIAL_Y"), constant(text, "F_PARTIAL_WIDTH"),
                constant(text, "F_PARTIAL_HEIGHT"))

    def drawn(self, program_lines):
        return [line for line in program_lines if line]

    # The C and C++ models: a main that includes the model and the text,
    # then makes the call.
    def c_program(self, header, call, cpp, defines):
        w, h = self.panel
        main = self.work / ("main.cpp" if cpp else "main.c")
        body = "\n".join("    " + line for line in call)
        if self.model == "lvgl":
            main.write_text(f'#include "lvgl_screen.c"\n#include "{self.out}"\n\nint main(void)\n{{\n'
                            f"    panel_clear();\n{body}\n    show();\n    return 0;\n}}\n")
        else:
            prologue = "#include <string.h>\n" if "memcpy" in body else ""
            main.write_text(f'{prologue}#include "{header}"\n#include "{self.out}"\n\nint main(void)\n{{\n'
                            + ("    panel_clear();\n" if not cpp else "") + f"{body}\n    show();\n    return 0;\n}}\n")
        program = self.work / "draw"
        compiler = ["g++", "-std=c++17"] if cpp else ["gcc", "-std=c11"]
        flags = ["-Wall", "-Wextra", "-Werror", "-Wno-unused-variable", f"-I{LIBRARIES}", f"-I{LIBRARIES / 'lvgl'}",
                 f"-DPANEL_W={w}", f"-DPANEL_H={h}"] + [f"-D{d}" for d in defines]
        run(compiler + flags + ["-o", str(program), str(main)])
        return run([str(program)]).stdout.decode().split("\n")

    def draw(self, text, call):
        accent = self.form in ("bwr", "bwy")
        oled = ["OLED"] if self.display == "oled" else []
        if self.model == "gfx":
            return self.c_program("adafruit_gfx.h", call, True, oled)
        if self.model == "u8g2":
            return self.c_program("u8g2.h", call, True, oled)
        if self.model == "ssd1306":
            return self.c_program("adafruit_ssd1306.h", call, True, [])
        if self.model == "gxepd2":
            return self.c_program("gxepd2.h", call, True, ["THREE_COLOUR"] if accent else [])
        if self.model == "waveshare":
            defines = ["GREYS"] if self.form == "greys" else [
                "ACCENT=" + ("yellow_image" if self.form == "bwy" else "red_image")] if accent else []
            return self.c_program("waveshare_paint.h", call, False, defines)
        if self.model == "lvgl":
            return self.c_program("lvgl.h", call, False, [])
        if self.model == "micropython":
            return self.micropython(text, call)
        if self.model == "rust":
            return self.rust(call)
        raise Failure("no model for " + self.model)

    def micropython(self, text, call):
        w, h = self.panel
        accent = self.form in ("bwr", "bwy")
        # The displays' buffers, as MicroPython's drivers make them: MONO_HLSB
        # with 1 white for e-paper (a colour plane with 0 the colour), GS2_HMSB
        # with 3 white for four greys, MONO_VLSB with 1 lit for an SSD1306.
        if self.form == "greys":
            setup = f"display = framebuf.FrameBuffer(bytearray(({w} + 3) // 4 * {h}), {w}, {h}, framebuf.GS2_HMSB)\n"
            look = "'KDLW'[display.pixel(x, y)]"
        elif accent:
            colour = "yellow" if self.form == "bwy" else "red"
            setup = "".join(
                f"{n} = framebuf.FrameBuffer(bytearray(({w} + 7) // 8 * {h}), {w}, {h}, framebuf.MONO_HLSB)\n"
                for n in ("black", colour))
            look = f"'R' if {colour}.pixel(x, y) == 0 else 'K' if black.pixel(x, y) == 0 else 'W'"
        elif self.display == "oled":
            setup = f"display = framebuf.FrameBuffer(bytearray({w} * (({h} + 7) // 8)), {w}, {h}, framebuf.MONO_VLSB)\n"
            look = "'W' if display.pixel(x, y) else 'K'"
        else:
            setup = f"display = framebuf.FrameBuffer(bytearray(({w} + 7) // 8 * {h}), {w}, {h}, framebuf.MONO_HLSB)\n"
            look = "'W' if display.pixel(x, y) else 'K'"
        # White before the call, which leaves what it does not draw alone.
        setup += "".join(f"{n}.fill({3 if self.form == 'greys' else 1})\n" for n in re.findall(r"^(\w+) = ", setup, re.M))
        program = (text + "\n" + setup + "\n".join(call) + "\n"
                   + f"for y in range({h}):\n    print(''.join({look} for x in range({w})))\n")
        path = self.work / "draw.py"
        path.write_text(program)
        return run(["node", str(LIBRARIES / "micropython.mjs"), self.o.micropython, str(path)]).stdout.decode().split(
            "\n")

    def rust(self, call):
        w, h = self.panel
        main = self.work / "main.rs"
        body = "\n".join("    " + line for line in call)
        main.write_text(f'#[path = "{LIBRARIES / "embedded_graphics.rs"}"]\nmod eg;\nuse eg::*;\n\n'
                        f'include!("{self.out}");\n\nfn main() -> Result<(), ()> {{\n'
                        f"    let mut display = Display {{ pixels: vec![vec!['?'; {w}]; {h}] }};\n{body}\n"
                        "    for row in &display.pixels {\n        println!(\"{}\", row.iter().collect::<String>());\n"
                        "    }\n    Ok(())\n}\n")
        program = self.work / "draw"
        cfg = ["--cfg", "oled"] if self.display == "oled" else []
        run([self.o.rustc, "--edition", "2021", "-D", "warnings", "-A", "dead_code", *cfg, "-o", str(program),
             str(main)])
        return run([str(program)]).stdout.decode().split("\n")

    def binary(self):
        data = self.out.read_bytes()
        w, h = self.panel
        if self.model == "bmp":
            return picture_grid(self.out, self.panel)
        if self.model == "raw":
            # Exactly the bytes of Monoslate's own arrays of the same frame.
            text = run([self.o.cli, "convert", *[o for o in self.options() if o not in ("--target", "raw")],
                        "--name", "F", str(self.o.fixture)]).stdout.decode()
            frame_bytes = []
            for array in re.findall(r"\{([^}]*)\}", text)[:2 if self.form in ("bwr", "bwy") else 1]:
                frame_bytes += [int(t, 16) for t in re.findall(r"0x([0-9A-F]{2})", array)]
            if bytes(frame_bytes) != data:
                raise Failure("the raw file is not the array's bytes")
            return None
        # LVGL image files, read by the layout of LVGL's headers.
        if self.target == "lvgl9-bin":
            magic, cf, flags, fw, fh, stride, _ = struct.unpack("<BBHHHHH", data[:12])
            if magic != 0x19 or flags != 0 or cf not in (7, 8):
                raise Failure(f"LVGL 9 header: magic {magic:#x}, cf {cf}, flags {flags}")
            header = 12
        else:
            (word,) = struct.unpack("<I", data[:4])
            cf, fw, fh = word & 0x1F, (word >> 10) & 0x7FF, word >> 21
            if cf not in (7, 8) or (word >> 5) & 0x1F:
                raise Failure(f"LVGL 8 header word {word:#010x}")
            header = 4
            stride = None
        bpp = 2 if cf == 8 else 1
        stride = stride or (fw * bpp + 7) // 8
        if (fw, fh) != (w, h) or len(data) != header + 4 * (1 << bpp) + stride * fh:
            raise Failure(f"LVGL file of {fw} x {fh}, {len(data)} bytes")
        palette = [LOOKS.get((data[header + 4 * i + 2], data[header + 4 * i + 1], data[header + 4 * i]), "!")
                   for i in range(1 << bpp)]
        rows = header + 4 * (1 << bpp)
        grid = []
        for y in range(fh):
            line = ""
            for x in range(fw):
                byte = data[rows + y * stride + x * bpp // 8]
                shift = 7 - x % 8 if bpp == 1 else 6 - (x % 4) * 2
                line += palette[byte >> shift & ((1 << bpp) - 1)]
            grid.append(line)
        return grid

    def render_back(self):
        back = self.work / "back.png"
        options = [o for o in self.options() if o != "--center"]
        run([self.o.cli, "render", *options, "-o", str(back), str(self.out)])
        grid = picture_grid(back, self.panel)
        compare(grid, self.expected, (0, 0) + self.panel, self.name + ", read back by render")

    def check(self):
        self.convert()
        if self.model in ("lvgl-bin", "raw", "bmp"):
            grid = self.binary()
            if grid is not None:
                compare(grid, self.expected, (0, 0) + self.panel, self.name)
            self.render_back()
            return
        text = self.out.read_text()
        frame_call, partial_call = calls(text, "#" if self.model == "micropython" else "//")
        if self.partial:
            if not partial_call:
                raise Failure(self.name + ": no call for the partial image")
            rect = self.rect(text)
            picture = (7, 3, 37, 21)
            if not (rect[0] <= picture[0] and rect[0] + rect[2] >= picture[0] + picture[2]):
                raise Failure(f"{self.name}: the partial image {rect} does not hold the picture")
            if self.target == "gxepd2-image" and (rect[0] % 8 or rect[2] % 8 and rect[0] + rect[2] != self.panel[0]):
                raise Failure(f"{self.name}: writeImage's partial image {rect} is not whole bytes")
            drawn = self.draw(text, partial_call)
            compare(drawn, self.expected, rect, self.name)
            # Calls that draw whole bytes draw the padding after a row: white.
            x0, y0, w, h = rect
            for y, row in enumerate(drawn[:self.panel[1]]):
                for x, pixel in enumerate(row):
                    inside = x0 <= x < x0 + w and y0 <= y < y0 + h
                    if not inside and pixel not in "?W":
                        raise Failure(f"{self.name}: the call drew {pixel} at {x}, {y}, outside the image")
        else:
            compare(self.draw(text, frame_call), self.expected, (0, 0) + self.panel, self.name)
            self.render_back()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--cli", required=True)
    parser.add_argument("--micropython", required=True, help="the npm package's folder")
    parser.add_argument("--rustc", default="/usr/bin/rustc")
    parser.add_argument("--only", action="append", default=[])
    options = parser.parse_args()
    for tool, hint in (("gcc", "gcc"), ("g++", "g++"), ("node", "nodejs"), ("convert", "imagemagick"),
                       (options.rustc, "rustc")):
        if not (os.path.exists(tool) or subprocess.run(["sh", "-c", f"command -v {tool}"],
                                                       capture_output=True).returncode == 0):
            sys.exit(f"targets: {tool} is missing (tools/install-deps.sh installs {hint})")
    if not (Path(options.micropython) / "micropython.mjs").exists():
        sys.exit(f"targets: no MicroPython package in {options.micropython} (tools/install-deps.sh installs it)")
    failures = 0
    count = 0
    with tempfile.TemporaryDirectory() as folder:
        work = Path(folder)
        options.fixture = work / "F.png"
        png(options.fixture, F)
        for target, (model, forms, displays, partials) in TARGETS.items():
            if options.only and target not in options.only:
                continue
            for form in forms:
                for display in displays:
                    if display == "oled" and form != "1":
                        continue
                    for partial in ([False, True] if partials else [False]):
                        case = Case(options, target, form, display, partial, work)
                        count += 1
                        try:
                            case.check()
                            print("ok  ", case.name)
                        except Failure as failure:
                            failures += 1
                            print("FAIL", case.name, "\n" + str(failure))
    print(f"{count - failures} of {count} cases draw as the preview")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
