# A module is a shared library named after its deliverable with the .dbx suffix and no
# lib prefix. Symbols are hidden unless a module exports them; calls inside a module bind
# to its own functions, so names every module defines (entry point, hook, string loader)
# never resolve into another module.
function(trv_set_module_properties target deliverable)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${deliverable}
    PREFIX ""
    SUFFIX ".dbx"
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,-Bsymbolic-functions -Wl,--no-undefined)
endfunction()

# Objects that make up a module, built once for the module and once for the unit tests
# that link the module's code directly.
function(trv_module_objects target)
  set_target_properties(${target} PROPERTIES
    CXX_VISIBILITY_PRESET hidden
    VISIBILITY_INLINES_HIDDEN ON)
endfunction()
