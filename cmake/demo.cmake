# The demo databases: synthetic listings made by vorlaxen-gen and built by
# vorlaxen-mkdb into the build tree's demo folder, where `make run` starts
# the program so that the database selection lists them.
if(NOT VX_DEMO OR NOT TARGET vorlaxen-gen OR NOT TARGET vorlaxen-mkdb)
  return()
endif()

set(VX_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
set(vx_demo_catalogs)

# The files of a database of each format, taken from the one list the
# builder and the readers share (kResidentialFiles and kTownFiles there).
set(vx_file_format_header ${CMAKE_SOURCE_DIR}/src/search/database/file_format.h)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${vx_file_format_header})
file(READ ${vx_file_format_header} vx_file_format)
function(vx_format_extensions list_name out)
  string(REGEX MATCH "${list_name}{([^}]*)}" match "${vx_file_format}")
  if(NOT match)
    message(FATAL_ERROR "${list_name} is not in ${vx_file_format_header}")
  endif()
  string(REGEX MATCHALL "k[A-Za-z]+" specs "${CMAKE_MATCH_1}")
  set(extensions)
  foreach(spec IN LISTS specs)
    if(NOT vx_file_format MATCHES "DatabaseFileSpec ${spec}{\"([.A-Z]+)\"")
      message(FATAL_ERROR "${spec} has no extension in ${vx_file_format_header}")
    endif()
    list(APPEND extensions ${CMAKE_MATCH_1})
  endforeach()
  set(${out} ${extensions} PARENT_SCOPE)
endfunction()
vx_format_extensions(kResidentialFiles vx_residential_extensions)
vx_format_extensions(kTownFiles vx_town_extensions)

# One database: base name, format, number of listings, seed, title. The
# catalog file is written last, so it stands for the whole database.
function(vx_demo_database base format count seed title)
  set(catalog ${VX_DEMO_DIR}/${base}.zkt)
  # The listings go through a file rather than a pipe, so that a failing
  # vorlaxen-gen fails the build instead of leaving a database of whatever
  # it wrote before it failed.
  set(listings ${CMAKE_CURRENT_BINARY_DIR}/${base}-listings.csv)
  if(format EQUAL 1)
    set(extensions ${vx_residential_extensions})
  else()
    set(extensions ${vx_town_extensions})
  endif()
  list(TRANSFORM extensions PREPEND ${VX_DEMO_DIR}/${base})
  add_custom_command(
    OUTPUT ${catalog}
    BYPRODUCTS ${extensions}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${VX_DEMO_DIR}
    COMMAND sh -c "exec '$<TARGET_FILE:vorlaxen-gen>' --count ${count} --seed ${seed} --format ${format} > '${listings}'"
    COMMAND vorlaxen-mkdb --format ${format} --title ${title} ${listings} ${VX_DEMO_DIR}/${base}
    COMMAND ${CMAKE_COMMAND} -E rm -f ${listings}
    DEPENDS vorlaxen-gen vorlaxen-mkdb
    COMMENT "Building the demo database ${base}.zkt (format ${format}, ${count} listings)"
    VERBATIM)
  set(vx_demo_catalogs ${vx_demo_catalogs} ${catalog} PARENT_SCOPE)
endfunction()

vx_demo_database(DEMO2 2 20000 2 "Demo business and residential listings (format 2)")
vx_demo_database(DEMO1 1 3000 1 "Demo residential listings (format 1)")
vx_demo_database(DEMO3 3 4000 3 "Demo Canadian listings (format 3)")

add_custom_target(demo ALL DEPENDS ${vx_demo_catalogs})
