#pragma once
// For the programs of this folder that link the modules as a companion application does.
//
// Every module exports its string tables under the one name through which the host finds
// them per module (the stand-in for a Windows module's own resource section). Linked into
// one program, the modules' tables read to the address sanitizer as one variable defined
// twice; only definitions of different sizes are reported here. Without the sanitizer the
// function is never called.
extern "C" const char* __asan_default_options() { return "detect_odr_violation=1"; }
