# cmake -DTOP=<source folder> -P check_layers.cmake
#
# The folders of the program stand in layers: a folder includes the headers
# of the folders below it, never of one that includes it, however many
# folders lie between. A folder is a folder of sources (a subfolder such as
# platform/core or yearend/rules is one of its own); the tests are left out.
cmake_minimum_required(VERSION 3.21)

set(folders)
file(GLOB_RECURSE sources RELATIVE ${TOP} ${TOP}/*.h ${TOP}/*.cpp)
foreach(source ${sources})
  if(source MATCHES "^(build|tests/|\\.)")
    continue()
  endif()
  get_filename_component(folder ${source} DIRECTORY)
  string(MAKE_C_IDENTIFIER "${folder}" id)
  # Every spelling the compiler takes: "#" and "include" apart, quotes or
  # angle brackets, a path from the including file's folder ("../x/y.h",
  # "sub/y.h") or from the top.
  file(STRINGS ${TOP}/${source} lines REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line ${lines})
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"].*" "\\1" path
                         "${line}")
    set(header)
    if(line MATCHES "include[ \t]*\"" AND EXISTS ${TOP}/${folder}/${path})
      set(header ${folder}/${path})
    elseif(EXISTS ${TOP}/${path})
      set(header ${path})
    else()
      # A header of the system or of a library.
      continue()
    endif()
    cmake_path(NORMAL_PATH header)
    cmake_path(GET header PARENT_PATH included)
    if(included STREQUAL "" OR included STREQUAL folder OR included MATCHES "^(tests|\\.\\.)")
      continue()
    endif()
    list(APPEND folders ${folder})
    list(APPEND uses_${id} ${included})
    list(REMOVE_DUPLICATES uses_${id})
    if(NOT DEFINED where_${id}_${included})
      set(where_${id}_${included} ${source})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES folders)

# Every folder a folder reaches through the headers it includes.
foreach(folder ${folders})
  string(MAKE_C_IDENTIFIER "${folder}" id)
  set(reach ${uses_${id}})
  set(todo ${reach})
  while(todo)
    list(POP_FRONT todo next)
    string(MAKE_C_IDENTIFIER "${next}" nextId)
    foreach(further ${uses_${nextId}})
      if(NOT further IN_LIST reach)
        list(APPEND reach ${further})
        list(APPEND todo ${further})
      endif()
    endforeach()
  endwhile()
  if(folder IN_LIST reach)
    set(back)
    # Each first step, named by a file that takes it.
    foreach(used ${uses_${id}})
      list(APPEND back "${used} (${where_${id}_${used}})")
    endforeach()
    message(SEND_ERROR "${folder} includes a folder that includes it again; it includes: ${back}")
  endif()
endforeach()
