"""ezdxf's proxy-graphics decoder with the linetype numbers read as other programs write them:
the linetype table's records without ByBlock and ByLayer, 32766 for ByBlock and 32767 for
ByLayer. ezdxf 1.4 reads them so; Debian's ezdxf 0.18 counts ByBlock and ByLayer among the
records and knows neither number, and is given that reading here. Which of the two an ezdxf
does is found by what it decodes, not by its version.
"""
import struct

from ezdxf.proxygraphic import ProxyGraphic

BY_NUMBER = {32766: 'BYBLOCK', 32767: 'BYLAYER'}


def _counts_by_block_and_by_layer(doc):
    """Whether this ezdxf takes linetype 0 for the drawing's ByBlock record (the first one a
    drawing's table holds): a circle drawn after linetype 0."""
    circle = struct.pack('<7d', 0, 0, 0, 1, 0, 0, 1)
    body = struct.pack('<3L', 12, 18, 0) + struct.pack('<2L', 8 + len(circle), 2) + circle
    drawn = list(ProxyGraphic(struct.pack('<2L', 8 + len(body), 2) + body, doc).virtual_entities())
    return drawn[0].dxf.linetype.upper() == 'BYBLOCK'


def proxy_graphic(data, doc):
    """ezdxf's ProxyGraphic of the data, numbering linetypes as other programs do."""
    graphics = ProxyGraphic(data, doc)
    if doc is None or not _counts_by_block_and_by_layer(doc):
        return graphics
    graphics.linetypes = [name for name in graphics.linetypes if name.upper() not in BY_NUMBER.values()]
    numbered = graphics.attribute_linetype

    def attribute_linetype(command):
        number = struct.unpack('<L', command)[0]
        if number in BY_NUMBER:
            graphics.linetype = BY_NUMBER[number]
        else:
            numbered(command)

    graphics.attribute_linetype = attribute_linetype
    return graphics
