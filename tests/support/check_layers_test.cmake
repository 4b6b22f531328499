# cmake -DCHECK=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
#
# The layers check on small trees of its own: records/ below yearend/rules/,
# which includes it. records/ including yearend/rules/ back fails the check
# however the include is spelled; the includes the compiler reads as no
# folder of the tree pass.
cmake_minimum_required(VERSION 3.21)

set(failures)
function(check_tree name include expectFailure)
  set(top ${WORK}/${name})
  file(REMOVE_RECURSE ${top})
  file(WRITE ${top}/yearend/rules/dependants.h "#pragma once\n#include \"records/keys.h\"\n")
  file(WRITE ${top}/records/keys.h "#pragma once\n")
  file(WRITE ${top}/records/paths.h "#pragma once\n#include <string>\n${include}\nint x;\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DTOP=${top} -P ${CHECK} RESULT_VARIABLE rc
                  OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(expectFailure AND rc EQUAL 0)
    list(APPEND failures "${name}: `${include}` in records/ passed the check")
  elseif(NOT expectFailure AND NOT rc EQUAL 0)
    list(APPEND failures "${name}: `${include}` in records/ failed the check: ${out}")
  endif()
  set(failures ${failures} PARENT_SCOPE)
endfunction()

check_tree(quoted "#include \"yearend/rules/dependants.h\"" TRUE)
check_tree(angle "#include <yearend/rules/dependants.h>" TRUE)
check_tree(relative "#include \"../yearend/rules/dependants.h\"" TRUE)
check_tree(spaced "# include \"yearend/rules/dependants.h\"" TRUE)
check_tree(indented "  #\tinclude<yearend/rules/dependants.h>" TRUE)
check_tree(ownFolder "#include \"keys.h\"" FALSE)
check_tree(ownFolderByTop "#include <records/keys.h>" FALSE)
check_tree(system "#include <sys/stat.h>" FALSE)
check_tree(commented "// #include \"yearend/rules/dependants.h\"" FALSE)

file(REMOVE_RECURSE ${WORK})
if(failures)
  list(JOIN failures "\n" shown)
  message(FATAL_ERROR "${shown}")
endif()
