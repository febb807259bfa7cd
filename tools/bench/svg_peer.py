"""`cadhost render` beside a peer on drawings of many inserts and lines: the bytes of each SVG,
the time to render it and the time rsvg-convert takes to rasterise it.

    /usr/bin/python3 tools/bench/svg_peer.py [BIN] [DRAWING...]

BIN holds cadhost and the modules (default build-release/bin); the drawings are those of
ezdxf_drawing.py (default: seat-plan symbol-plan line-sheet), made into a temporary folder that is
removed at the end, and every layout of each is drawn ("Model" and the sheets). The peer is ezdxf's
drawing add-on through ezdxf_svg.py: Debian's ezdxf (0.18) draws through matplotlib, whose SVG
backend writes each path at the figure's resolution; ezdxf's own SVG backend (1.1 and later) is not
what is measured here. Times are whole processes, user + system CPU seconds, one run each: the
peer takes minutes a layout, so this is a benchmark to run by hand, not a timed test.
"""
import os
import resource
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
PYTHON = "/usr/bin/python3"
LAYOUTS = {"seat-plan": ["Model"], "symbol-plan": ["Model", "Two", "Four", "Six"], "line-sheet": ["Bands"]}


def cpu(command, **kwargs):
    """CPU seconds of the command as a whole process (its children included), and whether it
    succeeded."""
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    done = subprocess.run(command, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, **kwargs)
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    used = after.ru_utime - before.ru_utime + after.ru_stime - before.ru_stime
    if done.returncode != 0:
        sys.stderr.write(" ".join(command) + ":\n" + done.stderr.decode(errors="replace"))
    return used, done.returncode == 0


def main() -> None:
    binary = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build-release", "bin")
    drawings = sys.argv[2:] or list(LAYOUTS)
    work = tempfile.mkdtemp()
    env = dict(os.environ, CADHOST_REGISTRY=os.path.join(work, "registry.reg"))
    try:
        print("%-12s %-6s %10s %10s %6s %9s %9s %7s %9s %9s %6s" %
              ("drawing", "layout", "bytes", "peer", "x", "render s", "peer s", "x", "raster s", "peer s", "x"))
        for drawing in drawings:
            dxf = os.path.join(work, drawing + ".dxf")
            subprocess.run([PYTHON, os.path.join(HERE, "ezdxf_drawing.py"), drawing, dxf], check=True)
            for layout in LAYOUTS[drawing]:
                ours, peer = (os.path.join(work, "%s-%s-%s.svg" % (drawing, layout, who)) for who in ("own", "peer"))
                render, drawn = cpu([os.path.join(binary, "cadhost"), "render", dxf, "--layout", layout, "-o", ours],
                                    env=env)
                peer_render, peer_drawn = cpu([PYTHON, os.path.join(HERE, "ezdxf_svg.py"), dxf, layout, peer])
                if not (drawn and peer_drawn):
                    print("%-12s %-6s not drawn" % (drawing, layout))
                    continue
                raster, _ = cpu(["rsvg-convert", ours, "-o", os.path.join(work, "own.png")])
                peer_raster, _ = cpu(["rsvg-convert", peer, "-o", os.path.join(work, "peer.png")])
                size, peer_size = os.path.getsize(ours), os.path.getsize(peer)
                print("%-12s %-6s %10d %10d %6.2f %9.2f %9.2f %7.3f %9.2f %9.2f %6.2f" %
                      (drawing, layout, size, peer_size, size / peer_size, render, peer_render,
                       render / peer_render, raster, peer_raster, raster / max(peer_raster, 1e-3)))
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
