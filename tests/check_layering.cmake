# Compiles, as a library's own source would be compiled (its include
# folders), one line including a header of each folder: those in ALLOWED
# must compile, those in FORBIDDEN must fail for want of the header.
#   cmake -DCOMPILER=... -DSOURCE_DIR=... -DWORK_DIR=... -DINCLUDES=a;b
#         -DALLOWED=numeric;stats -DFORBIDDEN=app;differences -P check_layering.cmake
#
# With SOURCES (files of app/), compiles each of them with every app/
# header but the window's (Main*.h; the generated ui_Main.h neither): they
# must compile, so an include of the window fails for want of the header.
# INCLUDES are then the app's own include folders, less the source folder
# and EXCLUDE (the app's build folder, where ui_Main.h is made).
#   cmake -DCOMPILER=... -DSOURCE_DIR=... -DWORK_DIR=... -DINCLUDES=a;b
#         -DEXCLUDE=build/app -DSOURCES=app/Page.h;app/Page.cpp -P check_layering.cmake
# With APP_HEADERS=OFF no app/ header is offered at all: SOURCES (files of
# a library under the window, such as datalist/) compile with INCLUDES alone.
cmake_minimum_required(VERSION 3.25)
file(MAKE_DIRECTORY ${WORK_DIR})
set(flags -std=c++20 -fsyntax-only)

if(DEFINED SOURCES)
  # app/ as the page idiom may see it: links to every header but the window's.
  file(REMOVE_RECURSE ${WORK_DIR}/include ${WORK_DIR}/src)
  file(MAKE_DIRECTORY ${WORK_DIR}/include/app ${WORK_DIR}/src)
  if(NOT DEFINED APP_HEADERS OR APP_HEADERS)
    file(GLOB headers RELATIVE ${SOURCE_DIR}/app ${SOURCE_DIR}/app/*.h)
    foreach(header IN LISTS headers)
      if(NOT header MATCHES "^Main")
        file(CREATE_LINK ${SOURCE_DIR}/app/${header} ${WORK_DIR}/include/app/${header} SYMBOLIC)
      endif()
    endforeach()
  endif()
  list(APPEND flags -fPIC -I${WORK_DIR}/include)
  foreach(dir IN LISTS INCLUDES)
    cmake_path(IS_PREFIX EXCLUDE ${dir} NORMALIZE excluded)
    if(NOT dir STREQUAL SOURCE_DIR AND NOT excluded)
      list(APPEND flags -I${dir})
    endif()
  endforeach()
  set(failed 0)
  foreach(source IN LISTS SOURCES)
    # A copy, so that an include beside the file ("Main.h") is not found
    # in its own folder either.
    cmake_path(GET source FILENAME name)
    file(COPY_FILE ${SOURCE_DIR}/${source} ${WORK_DIR}/src/${name})
    execute_process(COMMAND ${COMPILER} ${flags} -x c++ ${WORK_DIR}/src/${name}
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
    if(status EQUAL 0)
      message(STATUS "${source}: compiles without the window, as it should")
    elseif(out MATCHES "No such file or directory|file not found")
      message(SEND_ERROR "${source} includes the window (or a header that does):\n${out}")
      set(failed 1)
    else()
      message(SEND_ERROR "${source} failed, but not for want of a header:\n${out}")
      set(failed 1)
    endif()
  endforeach()
  if(failed)
    message(FATAL_ERROR "layering broken")
  endif()
  return()
endif()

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
