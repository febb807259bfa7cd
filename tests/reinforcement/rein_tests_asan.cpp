// This binary links the reinforcement module's objects and loads the base library beside
// them: both define the exported string-table symbol the host looks up per module, and the
// base library's data reference binds to the program's copy (its link binds functions, not
// data, to itself). Each module still finds its own table by handle, so the sanitizer's
// one-definition check would only report that binding.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=0"; }
