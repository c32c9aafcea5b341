# pondle_add_test_tree(<root> <prefix> <libs...> [EXCLUDE <folders...>] [ISOLATED <folders...>])
# Every folder under <root> that holds .cpp files becomes one GoogleTest program, named <prefix>_<Folder_Sub>,
# linked against the given libraries and registered with CTest as one entry that runs the whole program: one
# process and one headless GL context for all its tests, which is what keeps the suite fast. A folder listed
# under ISOLATED (relative to <root>, e.g. "IO" or "Graphics/Textures") has each of its tests registered and
# run in a process of its own instead, for tests that need a fresh process (first use of a singleton, state
# that cannot be put back), labelled with the folder's name (ShippedLevels) so that a run can take or leave them
# all. Death tests re-run the program for just that test, so threads of the program
# (the audio kit's mixer, the loading thread) are not forked along.
# Folders under an EXCLUDE folder (relative to <root>) are left to a tree of their own.
# Mesa's software rasteriser draws on the test's own thread (LP_NUM_THREADS=0): the test pictures are small, and
# its worker threads, torn down while the process exits, now and then crashed the leak checker's thread tracer.
set(PONDLE_TEST_ENVIRONMENT "ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1;GTEST_DEATH_TEST_STYLE=threadsafe;LP_NUM_THREADS=0")

function(pondle_add_test_tree root prefix)
  cmake_parse_arguments(TREE "" "" "EXCLUDE;ISOLATED" ${ARGN})
  set(environment "${PONDLE_TEST_ENVIRONMENT}")
  file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${root}/*.cpp")
  set(dirs "")
  foreach(src IN LISTS sources)
    get_filename_component(dir "${src}" DIRECTORY)
    list(APPEND dirs "${dir}")
  endforeach()
  list(REMOVE_DUPLICATES dirs)
  foreach(dir IN LISTS dirs)
    file(RELATIVE_PATH rel "${root}" "${dir}")
    set(excluded FALSE)
    foreach(skip IN LISTS TREE_EXCLUDE)
      if(rel STREQUAL skip OR rel MATCHES "^${skip}/")
        set(excluded TRUE)
      endif()
    endforeach()
    if(excluded)
      continue()
    endif()
    file(GLOB dir_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    string(REPLACE "/" "_" name "${rel}")
    if(name STREQUAL "")
      set(target "${prefix}")
    else()
      set(target "${prefix}_${name}")
    endif()
    add_executable(${target} ${dir_sources})
    target_link_libraries(${target} PRIVATE ${TREE_UNPARSED_ARGUMENTS} PondleTestSupport GTest::gmock GTest::gtest GTest::gtest_main)
    if(rel IN_LIST TREE_ISOLATED)
      gtest_discover_tests(${target} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
                           PROPERTIES LABELS "${name}" ENVIRONMENT "${environment}")
    else()
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES ENVIRONMENT "${environment}" TIMEOUT 600)
    endif()
  endforeach()
endfunction()

# pondle_add_layer(<target> ROOT <dir> FOLDERS <folders...> LINKS <libs...> [LINK_NAME <name>] [NO_PREFIX]
#                  [EXCLUDE <files...>])
# One layer of the game: a static library of every .cpp under ROOT/<folder> for its folders, linking only
# the layers below it. Its headers are reached as <Pondle/<Folder>/Header.h> through a folder of links made
# in the build tree for this layer alone, so a header of a higher layer is not found: an include that runs
# upward fails to compile. A layer with no sources yet is an interface library that only passes its links on.
# LINK_NAME reaches a layer of one folder under another name (platforms/linux as <Pondle/Platform/...>).
# NO_PREFIX reaches a library's folder by its own name (<VANTlib/X.h>).
# EXCLUDE names source files (by file name) that belong to another target, such as a program's entry.
function(pondle_add_layer target)
  cmake_parse_arguments(LAYER "NO_PREFIX" "ROOT;PREFIX;LINK_NAME" "FOLDERS;LINKS;EXCLUDE" ${ARGN})
  if(LAYER_NO_PREFIX)
    set(LAYER_PREFIX ".")
  elseif(NOT LAYER_PREFIX)
    set(LAYER_PREFIX Pondle)
  endif()
  set(include_root "${CMAKE_BINARY_DIR}/layer-include/${target}")
  file(MAKE_DIRECTORY "${include_root}/${LAYER_PREFIX}")
  set(sources "")
  foreach(folder IN LISTS LAYER_FOLDERS)
    set(dir "${LAYER_ROOT}/${folder}")
    set(link_name "${folder}")
    if(LAYER_LINK_NAME)
      set(link_name "${LAYER_LINK_NAME}")
    endif()
    if(NOT EXISTS "${include_root}/${LAYER_PREFIX}/${link_name}")
      file(CREATE_LINK "${dir}" "${include_root}/${LAYER_PREFIX}/${link_name}" SYMBOLIC)
    endif()
    file(GLOB_RECURSE folder_sources CONFIGURE_DEPENDS "${dir}/*.cpp")
    list(APPEND sources ${folder_sources})
  endforeach()
  foreach(skip IN LISTS LAYER_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${skip}$")
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC "${include_root}")
    target_link_libraries(${target} PUBLIC ${LAYER_LINKS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE "${include_root}")
    target_link_libraries(${target} INTERFACE ${LAYER_LINKS})
  endif()
endfunction()
