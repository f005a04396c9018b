# Build conventions shared by every folder: warnings, sanitizers, ccache, a fast linker,
# and the two helpers that turn a folder into a platform layer or a test program.

find_program(HEARTH_CCACHE ccache)
if(HEARTH_CCACHE)
  set(CMAKE_C_COMPILER_LAUNCHER ${HEARTH_CCACHE})
  set(CMAKE_CXX_COMPILER_LAUNCHER ${HEARTH_CCACHE})
endif()

find_program(HEARTH_MOLD mold)
find_program(HEARTH_LLD ld.lld)
if(HEARTH_MOLD)
  add_link_options(-fuse-ld=mold)
elseif(HEARTH_LLD)
  add_link_options(-fuse-ld=lld)
endif()
# Every test and benchmark program links the whole shell statically; uncompressed, their debug
# information alone filled several gigabytes per build directory.
add_link_options(-Wl,--compress-debug-sections=zlib)

# A program whose resident size counts (the shell, the benchmarks that measure it) carries about
# 1.8 MB of relative relocations, all read at start-up and kept resident; packed they take a few KB.
# The lld here cannot mark packed relocations for the C library, so such programs link with GNU ld
# where it packs them.
# The check's cached answer outlives a reconfiguration, so the build kind is asked again each time.
set(HEARTH_PACK_RELOCATIONS OFF)
if(NOT HEARTH_SANITIZE AND NOT HEARTH_FUZZ AND NOT CMAKE_BUILD_TYPE STREQUAL "Debug")
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=bfd;-Wl,-z,pack-relative-relocs;-Wl,--fatal-warnings" HEARTH_LINKER_PACKS_RELOCATIONS)
  set(HEARTH_PACK_RELOCATIONS ${HEARTH_LINKER_PACKS_RELOCATIONS})
endif()
# Such a program also places the functions a later boot runs side by side (cmake/boot-functions.ld,
# written by scripts/boot-functions): scattered, they kept a few thousand code pages resident.
# Only the libraries need a section per function; test programs keep their compile lines.
# A launch runs through its code about once, so its time goes in fetching code lines, not in
# running them: the libraries' code carries no alignment padding, which took 3 % more lines.
if(HEARTH_PACK_RELOCATIONS)
  add_compile_options($<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>:-ffunction-sections>)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    add_compile_options(
      "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,STATIC_LIBRARY>:-falign-functions=1;-falign-jumps=1;-falign-loops=1;-falign-labels=1>")
  endif()
endif()
set(HEARTH_BOOT_FUNCTIONS ${CMAKE_CURRENT_LIST_DIR}/boot-functions.ld)
function(hearth_pack_relocations target)
  if(HEARTH_PACK_RELOCATIONS)
    target_link_options(${target} PRIVATE -fuse-ld=bfd -Wl,-z,pack-relative-relocs
                        -Wl,-T,${HEARTH_BOOT_FUNCTIONS})
    set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${HEARTH_BOOT_FUNCTIONS})
  endif()
endfunction()

add_compile_options(-Wall -Wextra)

# CI builds every library in unity batches too; a file-local name must then be unique in its library
# (hearthshell spans every subsystem folder).
# HEARTH_UNITY_BATCH=0 puts each target's sources in one batch, which shows every clash at once.
# A unity source includes the others, so GCC would take every type in a file's anonymous namespace
# for one declared in a header and warn when a test or class derives from it.
set(HEARTH_UNITY_BATCH 16 CACHE STRING "Sources per unity batch (0: all of a target's)")
set(HEARTH_UNITY_OPTIONS $<$<CXX_COMPILER_ID:GNU>:-Wno-subobject-linkage>)
if(HEARTH_UNITY)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${HEARTH_UNITY_BATCH})
  add_compile_options(${HEARTH_UNITY_OPTIONS})
endif()
set(HEARTH_TEST_OPTIMIZATION -O1 -g1)
set(HEARTH_TEST_ENVIRONMENT "HEARTH_SOURCE_DIR=${CMAKE_SOURCE_DIR}\\;HEARTH_BINARY_DIR=${CMAKE_BINARY_DIR}")

# Sanitized builds halt on the first fault of any kind. A fuzzing build (clang) is a sanitized build
# whose code also carries the fuzzer's coverage, so its test programs and fuzz targets come from one
# compile.
if(HEARTH_FUZZ AND NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "HEARTH_FUZZ needs clang (CC=clang CXX=clang++)")
endif()
# A test's time bound under CTest; sanitized code runs several times slower.
set(HEARTH_TEST_TIMEOUT 120)
if(HEARTH_SANITIZE OR HEARTH_FUZZ)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
  set(HEARTH_TEST_TIMEOUT 480)
endif()
if(HEARTH_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()

set(HEARTH_PLATFORM_DIR ${CMAKE_SOURCE_DIR}/platform)

# hearth_platform_layer(name [DEPS layer...] [LIBS lib...])
# Every .cpp directly in platform/<name> goes into the static library hearth_<name>;
# every .cpp in platform/<name>/tests into the test program test_<name>. Layers are declared lowest
# first: a layer may use only layers declared before it (scripts/check-layering holds it to that).
function(hearth_platform_layer name)
  cmake_parse_arguments(ARG "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_library(hearth_${name} STATIC ${sources})
  set_property(GLOBAL APPEND PROPERTY HEARTH_LAYERS ${name})
  target_include_directories(hearth_${name} PUBLIC ${HEARTH_PLATFORM_DIR})
  foreach(dep IN LISTS ARG_DEPS)
    target_link_libraries(hearth_${name} PUBLIC hearth_${dep})
  endforeach()
  target_link_libraries(hearth_${name} PUBLIC ${ARG_LIBS})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tests/*.cpp)
  if(tests)
    hearth_test_program(test_${name} SOURCES ${tests} LIBS hearth_${name})
  endif()
endfunction()

# hearth_test_program(name SOURCES ... LIBS ...): a GoogleTest program whose every test
# runs in a process of its own under CTest, so no test sees another's singletons.
# Test programs build in unity batches with light optimisation and debug info; they learn where the
# trees are at run time (testsupport/TSDirectories.h, seen by every source), so their objects do not
# depend on the checkout's path.
# With OWN_MAIN the program brings its own entry (on the shared runner) instead of the one that asks
# for the simulated services' records.
function(hearth_test_program name)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  if(ARG_OWN_MAIN)
    set(entry hearth_testrunner)
  else()
    set(entry hearth_testmain)
  endif()
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} ${entry} GTest::gmock GTest::gtest)
  if(hearthshell IN_LIST ARG_LIBS)
    hearth_loads_plugins(${name})
  endif()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${HEARTH_UNITY_BATCH})
  target_compile_options(${name} PRIVATE ${HEARTH_TEST_OPTIMIZATION} ${HEARTH_UNITY_OPTIONS} -include testsupport/TSDirectories.h)
  set_property(GLOBAL APPEND PROPERTY HEARTH_TEST_PROGRAMS ${name})
  # A parameterised test is named by its parameter's name (or its index), never by the raw bytes
  # or pointers of the value, so its name is short and the same from build to build.
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES
                       PROPERTIES TIMEOUT ${HEARTH_TEST_TIMEOUT} ENVIRONMENT "${HEARTH_TEST_ENVIRONMENT}")
endfunction()

# Written once the whole tree has been read: what scripts/check-layering needs beside the build's own
# graphs (the platform layers in the order they were declared), and the list of test programs.
function(hearth_write_layering_manifest)
  get_property(layers GLOBAL PROPERTY HEARTH_LAYERS)
  list(JOIN layers " " layers)
  file(WRITE ${CMAKE_BINARY_DIR}/layering-manifest.txt "source ${CMAKE_SOURCE_DIR}\nlayers ${layers}\n")
  # Every test program, for scripts/run-tests-whole.
  get_property(programs GLOBAL PROPERTY HEARTH_TEST_PROGRAMS)
  set(lines "")
  foreach(program IN LISTS programs)
    string(APPEND lines "$<TARGET_FILE:${program}>\n")
  endforeach()
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/test-programs.txt CONTENT "${lines}")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL hearth_write_layering_manifest)

# hearth_plugin(target BUNDLE name.extension EXECUTABLE name SOURCES ...): a plug-in bundle's code,
# a shared object the shell loads at run time. It is built into this build tree (plugins/<bundle>/),
# never into the source tree's devices, so the plain and the sanitized build each keep their own;
# the demo devices' copies get it when they are made (SHInstallBuiltPlugins). It links nothing: the
# shell that loads it provides every symbol it uses (the programs export theirs).
function(hearth_plugin_code target)
  add_library(${target} MODULE ${ARGN})
  target_include_directories(${target} PRIVATE $<TARGET_PROPERTY:hearthshell,INTERFACE_INCLUDE_DIRECTORIES>)
  target_compile_definitions(${target} PRIVATE $<TARGET_PROPERTY:hearthshell,INTERFACE_COMPILE_DEFINITIONS>)
endfunction()
set(HEARTH_PLUGINS_DIR ${CMAKE_BINARY_DIR}/plugins)
function(hearth_plugin target)
  cmake_parse_arguments(ARG "" "BUNDLE;EXECUTABLE" "SOURCES" ${ARGN})
  hearth_plugin_code(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_EXECUTABLE}
                        LIBRARY_OUTPUT_DIRECTORY ${HEARTH_PLUGINS_DIR}/${ARG_BUNDLE})
  set_property(GLOBAL APPEND PROPERTY HEARTH_PLUGINS ${target})
endfunction()

# hearth_test_plugin(target EXECUTABLE name SOURCES ...): plug-in code the tests install into the
# bundles of their devices, kept in this build tree (test-plugins/<name>), so
# the plain and the sanitized build each load their own.
function(hearth_test_plugin target)
  cmake_parse_arguments(ARG "" "EXECUTABLE" "SOURCES" ${ARGN})
  hearth_plugin_code(${target} ${ARG_SOURCES})
  set_target_properties(${target} PROPERTIES PREFIX "" SUFFIX "" OUTPUT_NAME ${ARG_EXECUTABLE}
                        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/test-plugins)
endfunction()

# The programs that boot the shell export their symbols to its plug-ins and are built after them.
function(hearth_loads_plugins target)
  set_target_properties(${target} PROPERTIES ENABLE_EXPORTS ON)
  set_property(GLOBAL APPEND PROPERTY HEARTH_PLUGIN_LOADERS ${target})
endfunction()
function(hearth_depend_on_plugins)
  get_property(plugins GLOBAL PROPERTY HEARTH_PLUGINS)
  get_property(loaders GLOBAL PROPERTY HEARTH_PLUGIN_LOADERS)
  if(plugins)
    foreach(loader IN LISTS loaders)
      add_dependencies(${loader} ${plugins})
    endforeach()
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL hearth_depend_on_plugins)
