# The demo databases: synthetic listings made by vorlaxen-gen and built by
# vorlaxen-mkdb into the build tree's demo folder, where `make run` starts
# the program so that the database selection lists them.
if(NOT VX_DEMO OR NOT TARGET vorlaxen-gen OR NOT TARGET vorlaxen-mkdb)
  return()
endif()

set(VX_DEMO_DIR ${CMAKE_BINARY_DIR}/demo)
set(vx_demo_catalogs)

# One database: base name, format, number of listings, seed, title. The
# catalog file is written last, so it stands for the whole database.
function(vx_demo_database base format count seed title)
  set(catalog ${VX_DEMO_DIR}/${base}.zkt)
  # The listings go through a file rather than a pipe, so that a failing
  # vorlaxen-gen fails the build instead of leaving a database of whatever
  # it wrote before it failed.
  set(listings ${CMAKE_CURRENT_BINARY_DIR}/${base}-listings.csv)
  if(format EQUAL 1)
    set(extensions .BIF .MF .ALL)
  else()
    set(extensions .BIF .MF .ARE .TWN .STR .SUF .PUB .EMP .PIX .NIX .SIX)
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
