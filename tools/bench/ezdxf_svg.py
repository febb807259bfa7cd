"""The peer picture: one layout of a drawing as SVG, drawn by ezdxf's drawing add-on.

    /usr/bin/python3 ezdxf_svg.py DRAWING LAYOUT OUT.svg

LAYOUT is "Model" or a paper layout's name. Debian's ezdxf (0.18) has no SVG backend of its own
(ezdxf has one from 1.1): the add-on draws through its matplotlib backend, and matplotlib saves
the figure as SVG. Its bytes and times are those of that path, not of ezdxf's own SVG backend.
"""
import sys

import matplotlib

matplotlib.use("Agg")
import matplotlib.pyplot as plt  # noqa: E402

import ezdxf  # noqa: E402
from ezdxf.addons.drawing import Frontend, RenderContext  # noqa: E402
from ezdxf.addons.drawing.matplotlib import MatplotlibBackend  # noqa: E402


def main() -> None:
    drawing, name, out = sys.argv[1], sys.argv[2], sys.argv[3]
    doc = ezdxf.readfile(drawing)
    layout = doc.modelspace() if name == "Model" else doc.layouts.get(name)
    figure = plt.figure()
    axes = figure.add_axes([0, 0, 1, 1])
    context = RenderContext(doc)
    context.set_current_layout(layout)
    Frontend(context, MatplotlibBackend(axes)).draw_layout(layout, finalize=True)
    figure.savefig(out, format="svg")


if __name__ == "__main__":
    main()
