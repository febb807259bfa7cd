"""Writes a floor plan as a new user would draw one with ezdxf.

  floor_plan_drawing.py OUT.dxf

Walls as a solid hatch with the room as its hole, doors as blocks with attributes, a
dimension, ellipses, a leader, a 3 x 2 array of columns (MINSERT), construction lines, 3D
faces, and lines in dashed and hidden linetypes. The hole's centre is (5, 4); the hatch is
in colour 1 on layer WALLS.
"""
import sys

import ezdxf


def make(path):
    doc = ezdxf.new("R2000", setup=True)
    if "HIDDEN" not in doc.linetypes:
        doc.linetypes.add("HIDDEN", pattern=[0.375, 0.25, -0.125], description="Hidden __ __ __")
    doc.layers.add("WALLS", color=1)
    doc.layers.add("DOORS", color=3)
    doc.layers.add("HIDDEN", color=5, linetype="HIDDEN")
    msp = doc.modelspace()

    walls = msp.add_hatch(color=1, dxfattribs={"layer": "WALLS"})
    walls.paths.add_polyline_path([(0, 0), (10, 0), (10, 8), (0, 8)], flags=1)
    walls.paths.add_polyline_path([(0.3, 0.3), (9.7, 0.3), (9.7, 7.7), (0.3, 7.7)], flags=16)

    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (0.9, 0))
    door.add_arc((0, 0), 0.9, 0, 90)
    door.add_attdef("NUMBER", (0.1, 0.1), dxfattribs={"height": 0.15})
    for number, x in (("D1", 2), ("D2", 6)):
        msp.add_blockref("DOOR", (x, 0), dxfattribs={"layer": "DOORS"}).add_auto_attribs({"NUMBER": number})

    column = doc.blocks.new("COLUMN")
    column.add_lwpolyline([(-0.1, -0.1), (0.1, -0.1), (0.1, 0.1), (-0.1, 0.1)], close=True)
    columns = msp.add_blockref("COLUMN", (2, 2))
    columns.grid(size=(2, 3), spacing=(2, 3))  # 2 rows, 3 columns

    dimension = msp.add_linear_dim(base=(0, -1), p1=(0, 0), p2=(10, 0), dimstyle="EZDXF")
    dimension.render()
    msp.add_ellipse((5, 4), major_axis=(1.5, 0), ratio=0.5)
    msp.add_ellipse((8, 6), major_axis=(0, 0.6), ratio=0.5)
    msp.add_leader([(3, 6), (4, 7), (5, 7)])
    msp.add_xline((0, 0), (1, 1))
    msp.add_3dface([(12, 0, 0), (14, 0, 0), (14, 2, 1), (12, 2, 1)])
    msp.add_line((0, 9), (10, 9), dxfattribs={"linetype": "DASHED", "ltscale": 0.5})
    msp.add_line((0, 10), (10, 10), dxfattribs={"layer": "HIDDEN"})
    msp.add_text("Room 1", dxfattribs={"height": 0.3, "insert": (4, 4.5)})
    doc.saveas(path)


if __name__ == "__main__":
    make(sys.argv[1])
