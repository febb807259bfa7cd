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

# The entry glue every module compiles in with its own parameters.
set(TRV_GLUE_INCLUDE ${PROJECT_SOURCE_DIR}/base/glue)
set(TRV_GLUE_SOURCES ${TRV_GLUE_INCLUDE}/trv_moduleglue.cpp ${TRV_GLUE_INCLUDE}/trv_recorditems.cpp)

# trv_add_module(NAME <deliverable> AREAS <area>... [LINKS <target>...]
#                [OBJECTS <target>] [TESTS <target>] [COMPANION <folder>...] [EXPORTS_GLUE]
#                [OWN_ENTRY])
#
# Called from the module's folder. Builds the object library OBJECTS (default
# trv_<folder>_objects) from <area>/*.cpp and the glue, and the module NAME.dbx from it.
# A module with OWN_ENTRY has an entry point of its own and compiles in no glue (the macro
# module, which does not build on the base library).
# Private headers sit beside their sources, every area folder is on the module's include
# path. A module with an include/ folder exports only that (and the glue) to what links it;
# one without exports its area folders to the programs that link it as a companion would.
# The unit-test binary TESTS (default <folder>_tests) is declared here and built by
# trv_add_module_tests from tests/<folder>/** with the objects linked in directly, plus the
# sources of the companion-double folders named (relative to tests/support).
function(trv_add_module)
  cmake_parse_arguments(PARSE_ARGV 0 MOD "EXPORTS_GLUE;OWN_ENTRY" "NAME;OBJECTS;TESTS"
                        "AREAS;LINKS;COMPANION")
  get_filename_component(folder ${CMAKE_CURRENT_SOURCE_DIR} NAME)
  if(NOT MOD_OBJECTS)
    set(MOD_OBJECTS trv_${folder}_objects)
  endif()
  if(NOT MOD_TESTS)
    set(MOD_TESTS ${folder}_tests)
  endif()

  set(sources)
  set(areas)
  foreach(area ${MOD_AREAS})
    file(GLOB area_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
    list(APPEND sources ${area_sources})
    list(APPEND areas ${CMAKE_CURRENT_SOURCE_DIR}/${area})
  endforeach()

  set(glue_sources ${TRV_GLUE_SOURCES})
  set(glue_include ${TRV_GLUE_INCLUDE})
  if(MOD_OWN_ENTRY)
    set(glue_sources)
    set(glue_include)
  endif()
  add_library(${MOD_OBJECTS} OBJECT ${sources} ${glue_sources})
  trv_module_objects(${MOD_OBJECTS})
  trv_precompile_common(${MOD_OBJECTS} [["AcDbDatabase.h"]])
  if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/include)
    target_include_directories(${MOD_OBJECTS} PRIVATE ${areas}
                               PUBLIC ${CMAKE_CURRENT_SOURCE_DIR}/include ${glue_include})
  else()
    target_include_directories(${MOD_OBJECTS} PUBLIC ${areas} ${glue_include})
  endif()
  if(MOD_EXPORTS_GLUE)
    # Only the base library exports the glue's abort functions.
    target_compile_definitions(${MOD_OBJECTS} PRIVATE TRV_GLUE_EXPORTED)
  endif()
  target_link_libraries(${MOD_OBJECTS} PUBLIC ${MOD_LINKS})

  # Objects of a directly linked object library go into the module; what links the module
  # gets only its usage requirements.
  add_library(${MOD_NAME} SHARED)
  trv_set_module_properties(${MOD_NAME} ${MOD_NAME})
  target_link_libraries(${MOD_NAME} PUBLIC ${MOD_OBJECTS})

  set_property(GLOBAL APPEND PROPERTY TRV_MODULES ${MOD_NAME})
  foreach(field folder MOD_OBJECTS MOD_TESTS MOD_COMPANION areas)
    set_property(GLOBAL PROPERTY TRV_MODULE_${MOD_NAME}_${field} ${${field}})
  endforeach()
endfunction()

# Declares the unit-test binary of every module with the tests folder's trv_add_test_binary,
# so that module test binaries run like every other test binary.
function(trv_add_module_tests)
  get_property(modules GLOBAL PROPERTY TRV_MODULES)
  foreach(module ${modules})
    get_property(folder GLOBAL PROPERTY TRV_MODULE_${module}_folder)
    get_property(binary GLOBAL PROPERTY TRV_MODULE_${module}_MOD_TESTS)
    trv_add_test_binary(${binary} ${CMAKE_CURRENT_SOURCE_DIR}/${folder}/*.cpp)
    trv_link_module_for_tests(${binary} ${module})
  endforeach()
endfunction()

# Links the module's code into a test binary directly, as its unit tests have it: its objects,
# its companion double, and on the include path its areas and the top of its test tree.
function(trv_link_module_for_tests binary module)
  foreach(field folder MOD_OBJECTS MOD_COMPANION areas)
    get_property(${field} GLOBAL PROPERTY TRV_MODULE_${module}_${field})
  endforeach()
  # Support headers of a test tree stay at its top; the double's shared headers likewise.
  set(includes ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ${CMAKE_CURRENT_SOURCE_DIR}/support/companion ${areas})
  foreach(double ${MOD_COMPANION})
    file(GLOB double_sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/support/${double}/*.cpp)
    target_sources(${binary} PRIVATE ${double_sources})
    list(APPEND includes ${CMAKE_CURRENT_SOURCE_DIR}/support/${double})
  endforeach()
  target_link_libraries(${binary} PRIVATE ${MOD_OBJECTS})
  target_include_directories(${binary} PRIVATE ${includes})
endfunction()

# Called once every module is added. Everything that takes all modules takes them from here:
#  - trv_module_list: the header trv_module_list.h, whose kTrvModules names the modules'
#    deliverables in the order they were added (the base library first), for programs that
#    load every module;
#  - trv_all_modules: that header and every module linked, for programs that build the
#    modules' objects as a companion application does.
function(trv_add_module_list)
  get_property(modules GLOBAL PROPERTY TRV_MODULES)
  list(JOIN modules "\", \"" names)
  set(folder ${CMAKE_BINARY_DIR}/generated)
  file(CONFIGURE OUTPUT ${folder}/trv_module_list.h CONTENT
"#pragma once
// Written by CMake from the module list: the modules' deliverables, the base library first.
inline constexpr const char* kTrvModules[] = {\"${names}\"};
")
  add_library(trv_module_list INTERFACE)
  target_include_directories(trv_module_list INTERFACE ${folder})
  add_library(trv_all_modules INTERFACE)
  target_link_libraries(trv_all_modules INTERFACE trv_module_list ${modules})
endfunction()

# trv_precompile_common(<target> [header...]): in a unity build (TRV_UNITY), <target>'s sources
# take the standard headers they nearly all include, and the given ones, from one precompiled
# header: the standard library is most of what a source parses. The everyday build goes
# without, so that a source missing an include still shows.
function(trv_precompile_common target)
  if(TRV_UNITY)
    target_precompile_headers(${target} PRIVATE <algorithm> <cmath> <functional> <map> <memory> <set> <string>
                              <vector> ${ARGN})
  endif()
endfunction()

# Sources that a unity build (TRV_UNITY) compiles on their own: their file-local names
# (anonymous namespaces, statics) repeat those of their neighbours. Called in the folder
# whose target compiles them; paths are relative to it.
function(trv_compile_alone)
  set_source_files_properties(${ARGN} PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

# trv_unity_batches(<target>): in a unity build (TRV_UNITY), batches <target>'s sources so that
# no batch holds two files that define the same file-local name (tools/unity_groups.py reads
# them from the sources at configure time). For targets whose files repeat such names (a
# source's kSource, a test's Case): a plain batch would not compile. A name added to a file
# later is seen at the next configure; until then its batch may fail with a redefinition.
function(trv_unity_batches target)
  if(NOT TRV_UNITY)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(batched "")
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} OUTPUT_VARIABLE path)
    get_source_file_property(alone ${path} TARGET_DIRECTORY ${target} SKIP_UNITY_BUILD_INCLUSION)
    if(path MATCHES "\\.cpp$" AND NOT alone)
      list(APPEND batched ${path})
    endif()
  endforeach()
  execute_process(COMMAND /usr/bin/python3 ${PROJECT_SOURCE_DIR}/tools/unity_groups.py
                          ${CMAKE_UNITY_BUILD_BATCH_SIZE} ${target}_ ${batched}
                  OUTPUT_VARIABLE pairs COMMAND_ERROR_IS_FATAL ANY)
  while(pairs)
    list(POP_FRONT pairs source batch)
    set_source_files_properties(${source} TARGET_DIRECTORY ${target} PROPERTIES UNITY_GROUP ${batch})
  endwhile()
  set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP)
endfunction()
