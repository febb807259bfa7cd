// String tables of the axis module, English and German (Windows-1252 bytes), in id order.
// String 6 is kept though the module does not use it.
#include "HostResources.h"

namespace {

const HostStringResource kEnglish[] = {
    {1, "Label"},
    {2, "Textheight [mm]"},
    {3, "Startpoint"},
    {4, "Endpoint"},
    {5, "Textstyle"},
    {6, "Textcolor"},
    {7, "Symbol"},
    {8, "Caption start"},
    {9, "Caption end"},
    {10, "Direction 0\xB0"},
    {11, "Minimum size of symbol"},
    {16, "None"},
    {17, "Circle"},
    {29, "Yes"},
    {30, "No"},
};

const HostStringResource kGerman[] = {
    {1, "Bezeichnung"},
    {2, "Texth\xF6he [mm]"},
    {3, "Startpunkt"},
    {4, "Endpunkt"},
    {5, "Textstil"},
    {6, "Textfarbe"},
    {7, "Symbol"},
    {8, "Beschriftung Anfang"},
    {9, "Beschriftung Ende"},
    {10, "Ausrichtung 0\xB0"},
    {11, "Mindestgr\xF6\xDF" "e f\xFCr Symbol"},
    {16, "Ohne"},
    {17, "Kreis"},
    {29, "Ja"},
    {30, "Nein"},
};

const HostStringTable kTables[] = {
    {MAKELANGID(LANG_ENGLISH, SUBLANG_DEFAULT), kEnglish, sizeof(kEnglish) / sizeof(kEnglish[0])},
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), kGerman, sizeof(kGerman) / sizeof(kGerman[0])},
};

}  // namespace

HOST_DEFINE_MODULE_RESOURCES(TRVIAXIS165, kTables);
