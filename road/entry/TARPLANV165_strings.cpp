// The string table of the road module, German only, in id order; the resource loader answers
// from it whatever the thread locale.
#include "HostResources.h"

namespace {

const HostStringResource kGerman[] = {
    {4, "AUSGEZOGEN"},
    {5, "STRICHLINIE"},
    {6, "STRICHPUNKT"},
    {7, "links"},
    {8, "rechts"},
    {9, "Achse"},
    {10, "Gradiente"},
};

const HostStringTable kTables[] = {
    {MAKELANGID(LANG_GERMAN, SUBLANG_DEFAULT), kGerman, sizeof(kGerman) / sizeof(kGerman[0])},
};

}  // namespace

HOST_DEFINE_MODULE_RESOURCES(TARPLANV165, kTables);
