// String tables of the reinforcement module, English and German (Windows-1252 bytes), in
// id order.
#include "HostResources.h"

namespace {

// Both language tables carry the same 31 ids in the same ascending order, so a new text goes at
// its id's place in each. Placeholders must agree in number, type and order too: 267 takes two
// strings, the replaced name first and its replacement second, while 407 and 10634 take one. The
// leading blank in 10466 is part of the text.
const HostStringResource kEnglish[] = {
    {4, "CONTINUOUS"},
    {134, "Transversal"},
    {135, "Longitudinal"},
    {267, "Instead of '%s' use %s"},
    {268, "Textstyle"},
    {297, "Distance"},
    {319, "DASHED"},
    {407, "%s not found"},
    {515, "Insertion point"},
    {1036, "Line type"},
    {1437, "Arrow"},
    {10021, "Pos."},
    {10112, "L/W"},
    {10372, "Overlapping length"},
    {10466, " Helices"},
    {10634, "No %s found in position management"},
    {10635, "Steelbar objects"},
    {10637, "Steelbar extracts"},
    {10646, "VE"},
    {10733, "run"},
    {13434, "Overlapping"},
    {13509, "In the drawing have been S2 layings, these have been changed into S1 layings. New generated Styles with ending '_S2' include the old display"},
    {20141, "Bend mesh in longitudinal dir"},
    {23488, "Harp"},
    {23493, "Because of a program change for E2 bar shapes, you have to recreate all STVAR tables for this bar shape!"},
    {23510, "Section"},
    {23511, "Section schema"},
    {23515, "Oblique"},
    {23568, "Pointer"},
    {40191, "There are currently no meshes in the drawing"},
    {40196, "The calculation of the distribution reinforcement in detail frames was changed, please control the VE layings"},
};

// A hex escape takes in every hex digit that follows it. In 10372 and 13434 the literal is
// therefore split after \xDC: unsplit, the b and e of "bergreifung" would join the escape and give
// a value too large for a char. Before a letter beyond f, as in "L\xE4ngs", no split is needed.
const HostStringResource kGerman[] = {
    {4, "AUSGEZOGEN"},
    {134, "Quer"},
    {135, "L\xE4ngs"},
    {267, "Verwende an Stelle von '%s' %s"},
    {268, "Textstil"},
    {297, "Abstand"},
    {319, "STRICHLINIE"},
    {407, "%s nicht gefunden"},
    {515, "Einf\xFCgepunkt"},
    {1036, "Linientyp"},
    {1437, "Pfeil"},
    {10021, "Pos."},
    {10112, "L/B"},
    {10372, "\xDC" "bergreifungsl\xE4nge"},
    {10466, " Windungen"},
    {10634, "Keine %s im Positionsmanagement gefunden"},
    {10635, "Stabstahlobjekte"},
    {10637, "Stabstahlausz\xFC" "ge"},
    {10646, "VE"},
    {10733, "lfd"},
    {13434, "\xDC" "bergreifung"},
    {13509, "In der Zeichnung befanden sich S2 Verlegungen, diese wurde in S1 Typen umgewandelt. Neu generierte Stile mit Endung '_S2' erzeugen das alte Aussehen"},
    {20141, "Matte um Tragrichtung biegen"},
    {23488, "Harfe"},
    {23493, "Wegen einer Programm\xE4nderung bei E2-Biegformen, m\xFCssen Sie die STVAR-Tabellen dieser Biegform neu erzeugen!"},
    {23510, "Schnitt"},
    {23511, "Schnitt Schema"},
    {23515, "Schr\xE4gstrich"},
    {23568, "Zeiger"},
    {40191, "In der Zeichnung gibt es momentan keine Matten"},
    {40196, "Die Berechnung der Verteilereisen im Detailrahmen wurde ge\xE4ndert, bitte VE Verlegungen kontrollieren"},
};

// Each count is taken from the array itself, so added rows are included without a change here.
const HostStringTable kTables[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), kEnglish, sizeof(kEnglish) / sizeof(kEnglish[0])},
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), kGerman, sizeof(kGerman) / sizeof(kGerman[0])},
};

}  // namespace

// Stands after the unnamed namespace but in the same source file, since kTables has internal
// linkage and can't be named from another one.
HOST_DEFINE_MODULE_RESOURCES(RIRIZURA165, kTables);
