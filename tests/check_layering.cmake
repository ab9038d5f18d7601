# Compiles, as a library's own source would be compiled (its include
# folders), one line including a header of each folder: those in ALLOWED
# must compile, those in FORBIDDEN must fail for want of the header.
#   cmake -DCOMPILER=... -DSOURCE_DIR=... -DWORK_DIR=... -DINCLUDES=a;b
#         -DALLOWED=numeric;stats -DFORBIDDEN=app;differences -P check_layering.cmake
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
set(flags -std=c++20 -fsyntax-only)
foreach(dir IN LISTS INCLUDES)
  list(APPEND flags -I${dir})
endforeach()

set(failed 0)
foreach(folder IN LISTS ALLOWED FORBIDDEN)
  # Any header of the folder will do: the first one in name order.
  file(GLOB headers RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${folder}/*.h)
  list(SORT headers)
  list(GET headers 0 header)
  set(probe ${WORK_DIR}/includes_${folder}.cpp)
  file(WRITE ${probe} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} ${flags} ${probe}
                  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(folder IN_LIST ALLOWED)
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${header} should compile here:\n${out}")
      set(failed 1)
    endif()
  elseif(status EQUAL 0)
    message(SEND_ERROR "${header} compiles here; it must not be reachable")
    set(failed 1)
  elseif(NOT out MATCHES "No such file or directory|file not found")
    message(SEND_ERROR "${header} failed, but not for want of the header:\n${out}")
    set(failed 1)
  else()
    message(STATUS "${header}: not reachable, as it should be")
  endif()
endforeach()
if(failed)
  message(FATAL_ERROR "layering broken")
endif()
