"""Checks what the demo wrote for every sample drawing.

Usage: check_demo.py EXAMPLES OUT

- every re-saved DXF passes an independent reader's audit without errors;
- the proxy graphics of the custom entities decode, and draw something;
- every record of the sample comes back unchanged (compared as the reader reads them);
- every region's label is in the model-space picture (proxies excepted).
"""
import glob
import os
import sys

import ezdxf
from ezdxf.proxygraphic import ProxyGraphic

examples, out = sys.argv[1], sys.argv[2]
failures = []


def fail(message):
    failures.append(message)


def custom_entities(doc):
    for layout in doc.layouts:
        for entity in layout:
            if entity.dxftype().startswith('TRV_') or entity.dxftype() == 'ACAD_PROXY_ENTITY':
                yield entity


def tags_of(entity):
    # The entity's own subclasses: handles and owners may be renumbered by a save.
    return [(t.code, t.value) for subclass in entity.xtags.subclasses[2:] for t in subclass]


def label_of(entity):
    for subclass in entity.xtags.subclasses:
        if subclass[0].value == 'TRV_CRegion':
            return next((t.value for t in subclass if t.code == 1), None)
    return None


for source in sorted(glob.glob(os.path.join(examples, '*.dxf'))):
    name = os.path.splitext(os.path.basename(source))[0]
    folder = os.path.join(out, name)
    saved = os.path.join(folder, name + '.dxf')
    if not os.path.exists(saved):
        fail(f'{name}: no re-saved DXF')
        continue
    doc = ezdxf.readfile(saved)
    auditor = doc.audit()
    for error in auditor.errors:
        fail(f'{name}: audit error {error.code} {error.message}')
    with_graphics = 0
    for entity in custom_entities(doc):
        data = getattr(entity, 'proxy_graphic', None)
        # A plain region draws nothing for other viewers; what draws must decode.
        if not data:
            continue
        with_graphics += 1
        drawn = list(ProxyGraphic(data, doc).virtual_entities())
        if not drawn:
            fail(f'{name}: the proxy graphics of {entity.dxftype()} {entity.dxf.handle} draw nothing')
    if not with_graphics and any(True for _ in custom_entities(doc)):
        fail(f'{name}: no custom entity carries proxy graphics')
    original = ezdxf.readfile(source)
    before = {e.dxf.handle: tags_of(e) for e in custom_entities(original)}
    after = [tags_of(e) for e in custom_entities(doc)]
    for handle, tags in before.items():
        if tags not in after:
            fail(f'{name}: the record of custom entity {handle} did not come back unchanged')
    picture = os.path.join(folder, name + '-Model.svg')
    if not os.path.exists(picture):
        fail(f'{name}: no model-space picture')
        continue
    svg = open(picture, encoding='utf-8').read()
    # A proxy shows its proxy graphics only: the host cannot know its label.
    listing = open(os.path.join(folder, 'list.txt'), encoding='utf-8').read().split('ACAD_PROXY_ENTITY')[1:]
    proxies = {part.split('Handle = ')[1].split()[0] for part in listing}
    for entity in custom_entities(original):
        if entity.dxf.handle in proxies:
            continue
        label = label_of(entity)
        if label and '>' + label.strip() not in svg.replace('> ', '>').replace('>  ', '>'):
            fail(f'{name}: the label "{label}" of region {entity.dxf.handle} is not in the picture')
    for layout in glob.glob(os.path.join(folder, '*.svg')):
        if '<svg' not in open(layout, encoding='utf-8').read():
            fail(f'{name}: {os.path.basename(layout)} is not a picture')

for message in failures:
    print(message)
sys.exit(1 if failures else 0)
