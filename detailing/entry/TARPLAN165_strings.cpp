// The string table of the detailing module, German only (Windows-1252 bytes), in id order; the
// resource loader answers from it whatever the thread locale.
#include "HostResources.h"

namespace {

const HostStringResource kGerman[] = {
    {2, "Undefiniert"},
    {3, "Fertig"},
    {4, "Roh"},
    {5, "Halbhalb"},
    {6, "Draufsicht"},
    {7, "Benutzerdefinierter Block"},
    {8, "Art der Kote:"},
    {9, "Oben"},
    {10, "Unten"},
    {11, "Ausrichtung"},
    {12, "Referenzpunkt"},
    {13, "Einf\xFCgepunkt des Symbols"},
    {14, "Vorgabe Textposition"},
    {15, "Benutzerspezifizierte Textposition"},
    {16, "Prefix"},
    {17, "Suffix"},
    {18, "Assoziativ"},
    {19, "Nicht assoziativ"},
    {20, "Bema\xDFungsstil"},
    {21, "Block '%s' existiert nicht"},
    {22, "Symbolblock einer H\xF6henkote kann nicht komplett in die Proxy-Darstellung \xFC"
         "bernommen werden"},
    {23, "Besch\xE4""digte H\xF6henkote entdeckt und auf Layer 'TRV_DAMAGED_LM' verschoben."},
    {24, "Positionstil"},
    {25, "Position    "},
    {26, "Text Zeile 1"},
    {27, "Text Zeile 2"},
    {28, "Einf\xFCgepunkt"},
    {29, "Startpunkt  "},
    {30, "Endpunkt    "},
};

const HostStringTable kTables[] = {
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), kGerman, sizeof(kGerman) / sizeof(kGerman[0])},
};

}  // namespace

HOST_DEFINE_MODULE_RESOURCES(TARPLAN165, kTables);
