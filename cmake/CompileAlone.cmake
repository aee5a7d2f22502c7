# Writes a ninja file that compiles every source of a compilation database
# by itself, syntax only (scripts/compile-alone runs it).
#
#   cmake -DDATABASE=<compile_commands.json> -DOUTPUT=<build.ninja> -P CompileAlone.cmake
#
# Each source is one edge whose output is a stamp written once the source
# parses, so that a second run checks again only what changed (the
# compiler's dependency file names the headers read). Nothing is linked and
# nothing is generated first: a database lists compile commands only.

file(READ "${DATABASE}" database)
# Stamps by absolute path: the command runs in the compile's own folder.
get_filename_component(stampFolder "${OUTPUT}" DIRECTORY)
string(JSON count LENGTH "${database}")

set(text "# Written by cmake/CompileAlone.cmake from ${DATABASE}.
rule parse
  command = cd $dir && $compile -fsyntax-only -MD -MT $out -MF $out.d && : > $out
  depfile = $out.d
  deps = gcc
  description = $source
")
set(stamps "")
if(count GREATER 0)
  math(EXPR last "${count} - 1")
  foreach(index RANGE ${last})
    string(JSON entry GET "${database}" ${index})
    string(JSON directory GET "${entry}" directory)
    string(JSON command GET "${entry}" command)
    string(JSON source GET "${entry}" file)
    # The object file named after -o becomes the stamp's name; the option
    # itself goes, as -fsyntax-only writes no object.
    if(NOT command MATCHES " -o ([^ ]+)")
      message(FATAL_ERROR "no -o in the command of ${source}")
    endif()
    set(stamp "${stampFolder}/${CMAKE_MATCH_1}.parsed")
    string(REGEX REPLACE " -o [^ ]+" "" command "${command}")
    # ninja's escapes: $ in every value; space and colon in paths.
    foreach(value directory command source)
      string(REPLACE "$" "$$" ${value} "${${value}}")
    endforeach()
    string(REGEX REPLACE "([ :$])" "$\\1" stamp "${stamp}")
    string(APPEND text "
build ${stamp}: parse
  dir = ${directory}
  compile = ${command}
  source = ${source}
")
    list(APPEND stamps "${stamp}")
  endforeach()
endif()
list(JOIN stamps " " stampList)
string(APPEND text "
build all: phony ${stampList}
default all
")
file(WRITE "${OUTPUT}" "${text}")
