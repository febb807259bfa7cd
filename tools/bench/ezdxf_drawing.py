"""A drawing of mixed standard entities as ezdxf writes it with its defaults, for the benchmark's
foreign path: lines, arcs, circles, texts and closed polylines, in that order, on a grid.

    /usr/bin/python3 ezdxf_drawing.py COUNT PATH
"""
import sys

import ezdxf


def main() -> None:
    count, path = int(sys.argv[1]), sys.argv[2]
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


if __name__ == "__main__":
    main()
