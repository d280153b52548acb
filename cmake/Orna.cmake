# orna_add_test(NAME SOURCES a.cpp ... LIBS lib ... [GUI] [LABELS l ...])
# GUI tests run on the xcb platform, each on an X server and an openbox window manager of
# its own (tests/xsession.sh): placement, focus and modality are those users meet, and
# tests run side by side never take focus from one another.
function(orna_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  orna_check_sources(${T_SOURCES})
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(T_GUI)
    add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/tests/xsession.sh $<TARGET_FILE:${name}>)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=xcb")
  else()
    add_test(NAME ${name} COMMAND ${name})
  endif()
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  if(T_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${T_LABELS}")
  endif()
endfunction()

# orna_check_sources(file ...): a listed source that is not there stops the configure,
# so a renamed or deleted file cannot quietly take a library or a test out of the build.
function(orna_check_sources)
  foreach(f ${ARGN})
    if(NOT IS_ABSOLUTE ${f})
      set(f ${CMAKE_CURRENT_SOURCE_DIR}/${f})
    endif()
    if(NOT EXISTS ${f})
      message(FATAL_ERROR "${f} is listed as a source but does not exist")
    endif()
  endforeach()
endfunction()

# orna_library(NAME SOURCES file ... [PUBLIC lib ...] [PRIVATE lib ...])
# A static library of the listed files of the current folder; every folder names its
# sources this way. Includes are from the project root. PUBLIC libraries are those the
# library's headers include; the rest are PRIVATE.
function(orna_library name)
  cmake_parse_arguments(L "" "" "SOURCES;PUBLIC;PRIVATE" ${ARGN})
  if(NOT L_SOURCES)
    message(FATAL_ERROR "orna_library(${name}) lists no sources")
  endif()
  orna_check_sources(${L_SOURCES})
  add_library(${name} STATIC ${L_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${L_PUBLIC} PRIVATE ${L_PRIVATE})
endfunction()
