// String tables of the base library, English and German (Windows-1252 bytes).
#include "HostResources.h"

namespace {

// Both language tables carry the same ids, so a new text needs a row in each. An id is a contract
// with the code that loads it: TRV_CMultiplArea::list asks for 1 and 3 by number. Text 2 holds a
// %d, which a translation must keep for the number to have a place.
const HostStringResource kEnglish[] = {
    {1, "Multiplier Area"},
    {2, "Secondary Scale S=1:%d"},
    {3, "Multiplier"},
    {14, "HINT"},
    {15, "WARNING"},
    {16, "ERROR"},
    {17, "SEVERE ERROR"},
    {18, "PROGRAMERROR"},
    {19, "The drawing contains objects stored by an older version of the modules. When you save the drawing, you will not be able to work on the file with the old version."},
    {40, "CONTINUOUS"},
    {41, "DASHED"},
    {42, "HIDDEN"},
    {43, "CENTER"},
    {44, "PHANTOM"},
    {45, "DOT"},
    {46, "DASHDOT"},
    {47, "BORDER"},
    {48, "DIVIDE"},
    {49, "The drawing was made with a newer version. So the drawing elements will be loaded as proxies with standard settings from the Tarplan options"},
};

// A hex escape takes in every hex digit after it. The letters following the escapes here (s, l, n)
// are not hex digits, so each escape ends where it should; before a letter from a to f the literal
// would have to be split in two.
const HostStringResource kGerman[] = {
    {1, "Multiplikatorbereich"},
    {2, "Nebenma\xDFstabsbereich  M=1:%d"},
    {3, "Multiplikator"},
    {14, "HINWEIS"},
    {15, "WARNUNG"},
    {16, "FEHLER"},
    {17, "SCHWERER FEHLER"},
    {18, "PROGRAMMFEHLER"},
    {19, "In der Zeichnung befinden sich Objekte, die mit einer \xE4lteren Version der Module gespeichert wurde. Wenn Sie diese Zeichnung speichern, werden Sie sie mit der \xE4lteren Version nicht mehr bearbeiten k\xF6nnen."},
    {40, "AUSGEZOGEN"},
    {41, "STRICHLINIE"},
    {42, "VERDECKT"},
    {43, "MITTE"},
    {44, "PHANTOM"},
    {45, "PUNKT"},
    {46, "STRICHPUNKT"},
    {47, "RAND"},
    {48, "GETRENNT"},
    {49, "Die Zeichnung wurde mit einer neueren Version erstellt. Somit werden die Zeichnungselemente als Proxies mit Standardeinstellungen aus den Tarplan-Optionen geladen."},
};

// The row counts come from sizeof, so adding a text changes nothing here. A further language needs
// its own array and a line in this table.
const HostStringTable kTables[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), kEnglish, sizeof(kEnglish) / sizeof(kEnglish[0])},
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), kGerman, sizeof(kGerman) / sizeof(kGerman[0])},
};

}  // namespace

HOST_DEFINE_MODULE_RESOURCES(VOZIDODA165, kTables);
