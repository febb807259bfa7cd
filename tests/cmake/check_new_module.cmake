# A module joins the build, the tests and the samples through its folder and its one line in
# the top CMakeLists.txt. Copies the source tree, adds a module `probe` (its folder, unit and
# integration tests, a sample file) and that line, configures the copy and checks what the
# build files hold; nothing is compiled.
# cmake -DSOURCE=<tree> -DWORK=<scratch folder> -DCXX=<compiler> -P check_new_module.cmake
file(REMOVE_RECURSE ${WORK})
set(src ${WORK}/src)
file(GLOB tops RELATIVE ${SOURCE} ${SOURCE}/*)
foreach(top IN LISTS tops)
  # Build folders, the demo's output and the repository's own files are no sources.
  if(NOT top MATCHES "^(\\.git.*|build.*|out)$")
    file(COPY ${SOURCE}/${top} DESTINATION ${src})
  endif()
endforeach()

file(WRITE ${src}/probe/CMakeLists.txt "trv_add_module(NAME TRVPROBE AREAS module LINKS VOZIDODA165)\n")
foreach(file probe/module/trv_probe.cpp tests/probe/module/TRV_ProbeTest.cpp
             tests/integration/probe/ProbeFileTest.cpp tools/examples/probe_samples.cpp)
  file(WRITE ${src}/${file} "// An empty unit of the probe module.\n")
endforeach()
file(READ ${src}/CMakeLists.txt top)
set(last_module "add_subdirectory(reinforcement)\n")
string(REPLACE "${last_module}" "${last_module}add_subdirectory(probe)\n" with_probe "${top}")
if(with_probe STREQUAL top)
  message(FATAL_ERROR "the top CMakeLists.txt has no line ${last_module}to add the module after")
endif()
file(WRITE ${src}/CMakeLists.txt "${with_probe}")

execute_process(COMMAND ${CMAKE_COMMAND} -S ${src} -B ${WORK}/build -G Ninja -DCMAKE_CXX_COMPILER=${CXX}
                        -DBUILD_TESTING=ON
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE errors)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the tree with the probe module does not configure:\n${errors}")
endif()

file(READ ${WORK}/build/build.ninja ninja)
set(problems)
# What a target's build line holds (its inputs and the targets it waits for).
function(expect_in_target target wanted what)
  string(REGEX MATCH "\nbuild bin/${target}:[^\n]*" line "${ninja}")
  string(FIND "${line}" "${wanted}" at)
  if(at EQUAL -1)
    set(problems "${problems}\n  ${target} ${what}" PARENT_SCOPE)
  endif()
endfunction()
expect_in_target(TRVPROBE.dbx "trv_probe_objects.dir/module/trv_probe.cpp.o" "is not built from the module's folder")
expect_in_target(probe_tests "probe/module/TRV_ProbeTest.cpp.o" "does not hold the module's unit tests")
expect_in_target(probe_integration_tests "integration/probe/ProbeFileTest.cpp.o"
                 "does not hold the module's integration tests")
expect_in_target(make_examples "probe_samples.cpp.o" "does not take in the module's samples")
foreach(target module_tests shell_tests make_examples style_legend replay_modules_reader)
  expect_in_target(${target} "bin/TRVPROBE.dbx" "does not wait for the module")
endforeach()
if(ninja MATCHES "CMakeFiles/integration_tests.dir/integration/probe/")
  list(APPEND problems "\n  integration_tests holds the module's integration tests")
endif()
set(modules "")
if(EXISTS ${WORK}/build/generated/trv_module_list.h)
  file(READ ${WORK}/build/generated/trv_module_list.h modules)
endif()
if(NOT modules MATCHES "\"TRVPROBE\"")
  list(APPEND problems "\n  the programs that load every module do not load it")
endif()
file(READ ${WORK}/build/tests/CTestTestfile.cmake tests)
foreach(test probe_tests probe_integration_tests)
  if(NOT tests MATCHES "add_test\\(\\[=\\[${test}\\]=\\]")
    list(APPEND problems "\n  ctest does not run ${test}")
  endif()
endforeach()
if(problems)
  string(REPLACE ";" "" problems "${problems}")
  message(FATAL_ERROR "a module added by its folder and one line is missing:${problems}")
endif()
file(REMOVE_RECURSE ${WORK})
