"""Every sample drawing comes back record for record, group by group, from `cadhost convert`
to DXF and through the native format, as an independent reader (ezdxf) sees the files; and
damaged variants of them lose nothing but the damaged record (damaged_samples.py).

usage: samples_round_trip.py CADHOST EXAMPLES_DIR WORK_DIR
"""
import pathlib
import subprocess
import sys

from ezdxf.lldxf.loader import load_dxf_structure
from ezdxf.lldxf.tagger import ascii_tags_loader, tag_compiler


def records(path):
    """key -> groups of every record of the file: header variables by name, classes by
    name, every other record by its handle (table heads and records, blocks, entities,
    objects); a section kept whole (ACDSDATA, THUMBNAILIMAGE) by its name and the place of
    the record in it, its head (with the section's own groups) first."""
    with open(path, encoding="cp1252") as stream:
        sections = load_dxf_structure(tag_compiler(ascii_tags_loader(stream)))
    found = {}
    header = list(sections.get("HEADER", [[]])[0])[2:]
    name = None
    for tag in header:
        if tag.code == 9:
            name = tag.value
            found[name] = []
        elif name is not None:
            found[name].append((tag.code, str(tag.value)))
    for section in ("CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"):
        for record in sections.get(section, [])[1:]:
            groups = [(tag.code, str(tag.value)) for tag in record]
            handle = next((value for code, value in groups if code in (5, 105)), None)
            key = handle if handle is not None else f"{section}:{groups[0][1]}:{groups[1:2]}"
            found[key] = groups
    for section, kept in sections.items():
        if section not in ("HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"):
            for at, record in enumerate(kept):
                found[f"{section}:{at}"] = [(tag.code, str(tag.value)) for tag in record]
    return found


# Differences that are decisions, not losses: (sample, route, record key) -> why.
KNOWN = {
    # A class with a record kept as a proxy is written with its was-a-proxy flag set.
    ("regions-newer-record.dxf", "DXF", "CLASSES:CLASS:[(1, 'TRV_SSCALELWPOLYLINE')]"): "proxy flag",
    ("regions-newer-record.dxf", ".cdw", "CLASSES:CLASS:[(1, 'TRV_SSCALELWPOLYLINE')]"): "proxy flag",
}


def view_count(groups):
    """The number of views a bar-mark record holds: the 90 group after its child ids."""
    at = groups.index((100, "TRV_CBarMark"))
    children = int(groups[at + 2][1])
    return int(groups[at + 4 + children][1])


def after_native_reading(original):
    """The records a drawing keeps through the native format: a bar mark without views erases
    itself when it is read from a native file, and its class goes with the last of them."""
    kept = {key: groups for key, groups in original.items()
            if not (groups[0] == (0, "TRV_B_CADSRC_BARMARK") and view_count(groups) == 0)}
    if not any(groups[0] == (0, "TRV_B_CADSRC_BARMARK") for groups in kept.values()):
        kept.pop("CLASSES:CLASS:[(1, 'TRV_B_CADSRC_BARMARK')]", None)
    return kept


def mesh_field_views(original):
    """The mesh view of every mesh-field record: the ninth 90 group after its subclass marker
    (the version, the mesh type's two flags, kind and marker, the two layouts and the
    displacement come first)."""
    views = []
    for groups in original.values():
        if groups[0] != (0, "TRV_B_REINFORCEMENT_MESH"):
            continue
        at = groups.index((100, "TRV_CAcMeshField"))
        views.append([value for code, value in groups[at:] if code == 90][8])
    return views


def expected_content(name, original):
    """What a sample must hold for its round trip to test it: in the bar-mark sample every
    mark has its views (at least its original view), each filed as a view record; the mesh
    sample has mesh fields in plan and a position-mark block, a polygonal field with a hole,
    and laid meshes of a mesh type of their own, a catalogue mesh and a list mesh."""
    if name == "reinforcement-meshes.dxf":
        views = mesh_field_views(original)
        fields = [groups for groups in original.values() if groups[0] == (0, "TRV_B_REINFORCEMENT_MESH")]
        texts = {value for groups in fields for code, value in groups if code in (1, 100)}
        if len(views) >= 3 and "3" in views and "0" in views and \
                {"TRV_CPolyMeshHole", "Q257A", "LM-1"} <= texts:
            return []
        return [f"{name}: mesh fields of views {views}; fields in plan, a position mark, a hole and "
                "laid meshes of a catalogue and a list mesh type expected"]
    if name != "reinforcement-barmarks.dxf":
        return []
    marks = [groups for groups in original.values() if groups[0] == (0, "TRV_B_CADSRC_BARMARK")]
    views = [groups for groups in original.values() if groups[0] == (0, "TRV_B_CADSRC_BARMARK_VIEW")]
    if marks and len(views) == sum(view_count(groups) for groups in marks) and \
            all(view_count(groups) >= 1 for groups in marks):
        return []
    return [f"{name}: {len(marks)} bar marks and {len(views)} views; each mark must have its original view"]


def convert(cadhost, source, target):
    run = subprocess.run([cadhost, "convert", str(source), str(target)], capture_output=True, text=True)
    return run.returncode, run.stderr


KNOWN_LABELS = {}

LIST_MESH_WARNING = (
    "[message box] +++ WARNING: \n"
    "The reinforcement was not laoded, so the list meshes will not be stored in the DWG/DXF file.\n"
    "Load the reinforcement through calling a reinforcement command. "
    "With saveing in DWG/DXF all list meshes will be stored in the file\n[answer] ok")


def compare(original, copy, label):
    """The records of the original, each with every group, in the copy; records the host adds
    (defaults every drawing has) are allowed."""
    problems = []
    for key, groups in original.items():
        if label in KNOWN_LABELS and (*KNOWN_LABELS[label], key) in KNOWN:
            continue
        if key not in copy:
            problems.append(f"{label}: {key} {groups[:1]} is lost")
        elif copy[key] != groups:
            lost = [g for g in groups if g not in copy[key]][:6]
            gained = [g for g in copy[key] if g not in groups][:6]
            problems.append(f"{label}: {key} {groups[:1]} differs: lost {lost}, gained {gained}")
    return problems


def newer_laying_line(cadhost, examples, work):
    """A set of bars whose laying line is a newer record (kept as a proxy) cannot draw: it goes
    back to DXF with the proxy graphics it was read with, group for group, and the file opens."""
    import ezdxf

    line = "TRV_B_CADSRC_SETLIST_VIEW\n  5\n24\n"
    text = (examples / "reinforcement-layings.dxf").read_text(encoding="cp1252")
    at = text.index(line)
    newer = text[:at] + text[at:].replace("\nTRV_CRcSLView\n 90\n807\n", "\nTRV_CRcSLView\n 90\n809\n", 1)
    source = work / "layings-newer-line.dxf"
    source.write_text(newer, encoding="cp1252")
    problems = []
    original = records(source)["25"]
    if not any(code == 92 for code, _ in original):
        problems.append("layings-newer-line.dxf: set 25 has no proxy graphics to keep")
    copy = source
    for step in ("again", "twice"):
        target = work / f"layings-newer-line-{step}.dxf"
        code, err = convert(cadhost, copy, target)
        if code != 0:
            problems.append(f"{copy.name} -> {target.name}: exit {code}, stderr {err.strip()!r}")
            break
        if records(target).get("25") != original:
            problems.append(f"{target.name}: set 25 is not written as it was read")
        ezdxf.readfile(target)
        copy = target
    return problems


def main():
    cadhost, examples, work = sys.argv[1], pathlib.Path(sys.argv[2]), pathlib.Path(sys.argv[3])
    work.mkdir(parents=True, exist_ok=True)
    problems = []
    for sample in sorted(examples.glob("*.dxf")):
        original = records(sample)
        problems += expected_content(sample.name, original)
        direct = work / (sample.stem + ".dxf")
        native = work / (sample.stem + ".cdw")
        through = work / (sample.stem + ".cdw.dxf")
        for source, target in ((sample, direct), (sample, native), (native, through)):
            code, err = convert(cadhost, source, target)
            # Notices (a newer record kept as a proxy, say) are allowed, and the warning that
            # saving laid list meshes without the companion application gives once per drawing
            # and format; nothing else may be said.
            said = [line for line in err.replace(LIST_MESH_WARNING + "\n", "").splitlines()
                    if ": notice: " not in line]
            if code != 0 or said:
                problems.append(f"{source.name} -> {target.name}: exit {code}, stderr {err.strip()!r}")
        KNOWN_LABELS[sample.name + " via DXF"] = (sample.name, "DXF")
        KNOWN_LABELS[sample.name + " via .cdw"] = (sample.name, ".cdw")
        for copy, label, expected in ((direct, sample.name + " via DXF", original),
                                      (through, sample.name + " via .cdw", after_native_reading(original))):
            if copy.exists():
                problems += compare(expected, records(copy), label)
    problems += newer_laying_line(cadhost, examples, work)
    import damaged_samples  # it reads records through this module

    problems += damaged_samples.check(cadhost, examples, work)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
