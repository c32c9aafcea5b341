# The engine as one static library per area, stacked one way.
#
# Every file under the engine's include/Kelvane and src folders belongs to exactly one area, found from its path
# by kelvane_area_of_path. Each area's library sees only its own headers and those of the areas it links: its
# headers are reached through a folder in the build tree that holds a link to each header of that area alone,
# so an include of a higher area's header is not found and fails to compile. Files are globbed, so a new file
# lands in its area's library on the next configure (adding one re-runs CMake by itself).

# kelvane_area_of_path(<out> <path relative to include/Kelvane or src>)
# A file's area is its first folder; the files at the root are the game base class and its database steps.
function(kelvane_area_of_path out rel)
  if(rel MATCHES "^([A-Za-z]+)/")
    set(area "${CMAKE_MATCH_1}")
  else()
    set(area Game)
  endif()
  set(${out} "${area}" PARENT_SCOPE)
endfunction()

# The areas from the bottom up, each with the areas right below it that it uses (the rest come through them).
# Skeletons draw sprites, so they sit above graphics; the widget toolkit sits above skeletons (its animation
# widget plays actors) and below the screens, which own a widget manager.
set(KELVANE_AREAS
  Core Containers Math IO Text Utilities Sound SceneGraph Animation Graphics SkeletalAnimation GUI Game
  ScreenManagement)
set(KELVANE_LINKS_Core "")
set(KELVANE_LINKS_Containers Core)
set(KELVANE_LINKS_Math Core)
set(KELVANE_LINKS_IO Containers)
set(KELVANE_LINKS_Text IO)
set(KELVANE_LINKS_Utilities Text)
set(KELVANE_LINKS_Sound Utilities)
set(KELVANE_LINKS_SceneGraph Math Containers)
set(KELVANE_LINKS_Animation Sound SceneGraph)
set(KELVANE_LINKS_Graphics Animation Utilities)
set(KELVANE_LINKS_SkeletalAnimation Graphics)
set(KELVANE_LINKS_GUI SkeletalAnimation)
set(KELVANE_LINKS_Game GUI)
set(KELVANE_LINKS_ScreenManagement Game)

# kelvane_link_file(<file> <link>): a symbolic link at <link> to <file>, its folders made as needed.
function(kelvane_link_file file link)
  get_filename_component(folder "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${folder}")
  file(CREATE_LINK "${file}" "${link}" SYMBOLIC)
endfunction()

# kelvane_add_areas(<engine folder>)
# Creates KelvaneCore .. KelvaneScreenManagement and the target Kelvane, which links the whole engine.
function(kelvane_add_areas engine_dir)
  set(include_dir "${engine_dir}/include/Kelvane")
  set(source_dir "${engine_dir}/src")
  set(link_root "${CMAKE_BINARY_DIR}/kelvane-include")
  # Made afresh on every configure, so a file that changed area leaves no link behind in its old one.
  file(REMOVE_RECURSE "${link_root}")

  file(GLOB_RECURSE public_headers CONFIGURE_DEPENDS RELATIVE "${include_dir}" "${include_dir}/*.h")
  file(GLOB_RECURSE source_files CONFIGURE_DEPENDS RELATIVE "${source_dir}" "${source_dir}/*.cpp" "${source_dir}/*.h")
  foreach(area IN LISTS KELVANE_AREAS)
    set(sources_${area} "")
  endforeach()

  foreach(rel IN LISTS public_headers)
    kelvane_area_of_path(area "${rel}")
    if(NOT area IN_LIST KELVANE_AREAS)
      message(FATAL_ERROR "Kelvane: ${rel} is in no known area; add its folder to KELVANE_AREAS")
    endif()
    kelvane_link_file("${include_dir}/${rel}" "${link_root}/${area}/public/Kelvane/${rel}")
    get_property(sample GLOBAL PROPERTY KELVANE_SAMPLE_HEADER_${area})
    if(NOT sample)
      set_property(GLOBAL PROPERTY KELVANE_SAMPLE_HEADER_${area} "${rel}")
    endif()
  endforeach()
  foreach(rel IN LISTS source_files)
    kelvane_area_of_path(area "${rel}")
    if(NOT area IN_LIST KELVANE_AREAS)
      message(FATAL_ERROR "Kelvane: ${rel} is in no known area; add its folder to KELVANE_AREAS")
    endif()
    if(rel MATCHES "\\.h$")
      # A private header, included as "Area/Header.h" by its own area's sources only.
      kelvane_link_file("${source_dir}/${rel}" "${link_root}/${area}/private/${rel}")
    else()
      list(APPEND sources_${area} "${source_dir}/${rel}")
    endif()
  endforeach()

  foreach(area IN LISTS KELVANE_AREAS)
    set(target Kelvane${area})
    set(links "")
    foreach(lower IN LISTS KELVANE_LINKS_${area})
      list(APPEND links Kelvane${lower})
    endforeach()
    file(MAKE_DIRECTORY "${link_root}/${area}/public" "${link_root}/${area}/private")
    if(sources_${area})
      add_library(${target} STATIC ${sources_${area}})
      target_include_directories(${target} PUBLIC "${link_root}/${area}/public" PRIVATE "${link_root}/${area}/private")
      target_link_libraries(${target} PUBLIC ${links})
    else()
      # An area that has only headers so far passes its links on.
      add_library(${target} INTERFACE)
      target_include_directories(${target} INTERFACE "${link_root}/${area}/public")
      target_link_libraries(${target} INTERFACE ${links})
    endif()
  endforeach()

  add_library(Kelvane INTERFACE)
  target_link_libraries(Kelvane INTERFACE KelvaneScreenManagement)
endfunction()

# kelvane_add_direction_checks()
# One CTest entry per area: a source of that area that includes a header of the area above it must fail to
# compile because the header is not found. Each is an object library left out of the build, which the test
# builds on its own.
function(kelvane_add_direction_checks)
  list(LENGTH KELVANE_AREAS count)
  math(EXPR last "${count} - 2")
  foreach(index RANGE 0 ${last})
    math(EXPR above_index "${index} + 1")
    list(GET KELVANE_AREAS ${index} area)
    list(GET KELVANE_AREAS ${above_index} above)
    get_property(sample GLOBAL PROPERTY KELVANE_SAMPLE_HEADER_${above})
    if(NOT sample)
      continue()
    endif()
    set(probe "${CMAKE_CURRENT_BINARY_DIR}/direction-checks/${area}Includes${above}.cpp")
    file(CONFIGURE OUTPUT "${probe}" CONTENT "#include <Kelvane/${sample}>\n")
    set(target kelvane_direction_${area}_includes_${above})
    add_library(${target} OBJECT EXCLUDE_FROM_ALL "${probe}")
    target_link_libraries(${target} PRIVATE Kelvane${area})
    add_test(NAME KelvaneAreas.${area}CannotInclude${above}
             COMMAND ${CMAKE_COMMAND} --build ${CMAKE_BINARY_DIR} --target ${target})
    # Passes only when the compiler does not find the header; the builds share the build tree, so one at a time.
    set_tests_properties(KelvaneAreas.${area}CannotInclude${above} PROPERTIES
      PASS_REGULAR_EXPRESSION "fatal error: Kelvane/[^:]*: No such file or directory"
      RESOURCE_LOCK kelvane_build_tree)
  endforeach()
endfunction()
