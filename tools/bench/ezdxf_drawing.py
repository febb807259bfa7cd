"""Drawings as ezdxf writes them with its defaults, for the benchmarks.

    /usr/bin/python3 ezdxf_drawing.py COUNT PATH
        mixed standard entities for the benchmark's foreign path: lines, arcs, circles, texts and
        closed polylines, in that order, on a grid
    /usr/bin/python3 ezdxf_drawing.py seat-plan PATH
        6,000 inserts of a block of one closed polyline of 200 vertices
    /usr/bin/python3 ezdxf_drawing.py symbol-plan PATH
        3,000 inserts of a symbol of 200 vertices (a polyline of 160 and 20 lines) in model space,
        and sheets of 2 viewports each over 2,000 of them and of 4 and 6 viewports each over 800
    /usr/bin/python3 ezdxf_drawing.py line-sheet PATH
        100,000 lines in ten bands, and a sheet of 6 viewports each showing one band
"""
import math
import sys

import ezdxf


def mixed(count: int, path: str) -> None:
    doc = ezdxf.new("R2000")
    model = doc.modelspace()
    for i in range(count):
        x, y = (i % 1000) * 10.0, (i // 1000) * 10.0
        kind = i % 5
        if kind == 0:
            model.add_line((x, y), (x + 5.0, y + 3.0))
        elif kind == 1:
            model.add_arc((x, y), 2.5, 10.0, 200.0)
        elif kind == 2:
            model.add_circle((x + 1.0, y + 1.0), 1.25)
        elif kind == 3:
            model.add_text("T%d" % i, dxfattribs={"height": 1.0, "insert": (x, y + 4.0)})
        else:
            model.add_lwpolyline([(x, y), (x + 2.0, y), (x + 2.0, y + 2.0), (x, y + 2.0)], close=True)
    doc.saveas(path)


def seat_outline(count: int, size: float):
    """A rounded seat of the size (mm), as the vertices of a superellipse: every coordinate
    has all the digits a double carries, as a drawn plan's do."""
    points = []
    for k in range(count):
        t = 2.0 * math.pi * k / count
        c, s = math.cos(t), math.sin(t)
        points.append((size / 2 * math.copysign(abs(c) ** 0.5, c), size / 2 * math.copysign(abs(s) ** 0.5, s)))
    return points


def grid_inserts(model, block: str, columns: int, rows: int, step: float, origin, turn: bool) -> None:
    for i in range(columns * rows):
        column, row = i % columns, i // columns
        rotation = (i * 37) % 360 if turn else 0.0
        model.add_blockref(block, (origin[0] + column * step, origin[1] + row * step),
                           dxfattribs={"rotation": rotation})


def sheet(doc, name: str, windows, paper=(420.0, 297.0)) -> None:
    """A layout of A3 whose viewports show the model windows (x0, y0, x1, y1), side by side."""
    layout = doc.layouts.new(name)
    layout.page_setup(size=paper, margins=(0, 0, 0, 0), units="mm")
    columns = 2 if len(windows) <= 4 else 3
    rows = (len(windows) + columns - 1) // columns
    width, height = (paper[0] - 20.0) / columns, (paper[1] - 20.0) / rows
    for k, (x0, y0, x1, y1) in enumerate(windows):
        cx = 10.0 + (k % columns + 0.5) * width
        cy = 10.0 + (rows - 1 - k // columns + 0.5) * height
        size = (width - 5.0, height - 5.0)
        view_height = max(y1 - y0, (x1 - x0) * size[1] / size[0])
        layout.add_viewport(center=(cx, cy), size=size, view_center_point=((x0 + x1) / 2, (y0 + y1) / 2),
                            view_height=view_height)


def seat_plan(path: str) -> None:
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("SEAT")
    block.add_lwpolyline(seat_outline(200, 500.0), close=True)
    grid_inserts(doc.modelspace(), "SEAT", 100, 60, 600.0, (32512000.0, 5405000.0), False)
    doc.saveas(path)


def symbol_plan(path: str) -> None:
    doc = ezdxf.new("R2000")
    block = doc.blocks.new("SYMBOL")
    # A star of 160 vertices and 20 ticks around it.
    star = []
    for k in range(160):
        t = 2.0 * math.pi * k / 159
        r = 300.0 if k % 2 == 0 else 220.0
        star.append((r * math.cos(t), r * math.sin(t)))
    block.add_lwpolyline(star)
    for k in range(20):
        t = 2.0 * math.pi * k / 20
        block.add_line((330.0 * math.cos(t), 330.0 * math.sin(t)), (400.0 * math.cos(t), 400.0 * math.sin(t)))
    step = 1000.0
    grid_inserts(doc.modelspace(), "SYMBOL", 60, 50, step, (0.0, 0.0), True)

    def window(column0, row0, columns, rows):
        return (column0 * step - step / 2, row0 * step - step / 2, (column0 + columns) * step - step / 2,
                (row0 + rows) * step - step / 2)

    sheet(doc, "Two", [window(0, 0, 40, 50), window(20, 0, 40, 50)])
    sheet(doc, "Four", [window(16 * (k % 2), 25 * (k // 2), 32, 25) for k in range(4)])
    sheet(doc, "Six", [window(14 * (k % 3), 25 * (k // 3), 32, 25) for k in range(6)])
    doc.saveas(path)


def line_sheet(path: str) -> None:
    doc = ezdxf.new("R2000")
    model = doc.modelspace()
    # Ten bands of 100 x 100 short lines, 10 units apart; a band is 1,000 x 1,000.
    for band in range(10):
        for i in range(10000):
            x = band * 1200.0 + (i % 100) * 10.0
            y = (i // 100) * 10.0
            model.add_line((x, y), (x + 7.0, y + 3.0 + (i % 7)))
    sheet(doc, "Bands", [(band * 1200.0 - 10.0, -10.0, band * 1200.0 + 1010.0, 1010.0) for band in range(6)])
    doc.saveas(path)


def main() -> None:
    kind, path = sys.argv[1], sys.argv[2]
    drawings = {"seat-plan": seat_plan, "symbol-plan": symbol_plan, "line-sheet": line_sheet}
    if kind in drawings:
        drawings[kind](path)
    else:
        mixed(int(kind), path)


if __name__ == "__main__":
    main()
