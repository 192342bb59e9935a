# Warnings beyond -Wall -Wextra, folder by folder, on the folders whose code
# passes them (with VX_WERROR they are errors there too): shadowing and
# narrowing (-Wshadow, -Wconversion) on the first list, and sign changes as
# well (-Wsign-conversion) on the second. Sign changes are left out of the
# first: int indexes into arrays are common there and harmless, and a cast
# at each would hide the conversions that do narrow. The folders named in
# neither list do not build cleanly with the first list today.
set(vx_narrowing_folders
    src/base src/base/platform src/search src/search/database src/search/formats src/search/merged
    src/search/records src/search/tables src/shell src/tools/find src/tools/mkdb
    tests/base tests/output/dial tests/output/print tests/search tests/search/catalog tests/search/formats
    tests/search/tables)
set(vx_sign_folders
    src/search/catalog src/search/query src/search/sounds
    src/output src/output/dial src/output/help src/output/layouts src/output/print src/output/settings
    src/tools src/tools/gen src/ui
    bench
    tests tests/output tests/output/help tests/output/layouts tests/search/query tests/search/sounds
    tests/tools/gen tests/ui)

# The sources of src/ are compiled by the top folder's targets, those of
# tests/ and bench/ by their own folders' targets: a source's options are
# set in the folder of its target.
function(vx_folder_warnings folder)
  if(folder MATCHES "^src(/|$)")
    set(scope ${CMAKE_SOURCE_DIR})
  elseif(folder MATCHES "^bench(/|$)")
    set(scope ${CMAKE_SOURCE_DIR}/bench)
  else()
    set(scope ${CMAKE_SOURCE_DIR}/tests)
  endif()
  if(scope STREQUAL ${CMAKE_SOURCE_DIR}/tests AND NOT VX_TESTS)
    return()
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${folder}/*.cpp)
  if(sources)
    set_property(SOURCE ${sources} DIRECTORY ${scope} APPEND PROPERTY COMPILE_OPTIONS ${ARGN})
  endif()
endfunction()

foreach(folder ${vx_narrowing_folders})
  vx_folder_warnings(${folder} -Wshadow -Wconversion -Wno-sign-conversion)
endforeach()
foreach(folder ${vx_sign_folders})
  vx_folder_warnings(${folder} -Wshadow -Wconversion -Wsign-conversion)
endforeach()
