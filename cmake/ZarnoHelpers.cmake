# ZARNO_ONLY: optional list of folders (relative to the source root). When set, only folders equal
# to or below one of them are added; lets one area be configured and built on its own.
set(ZARNO_ONLY "" CACHE STRING "Only add these folders (semicolon list); empty adds all")

function(zarno_folder_selected rel out)
  set(selected TRUE)
  if(ZARNO_ONLY)
    set(selected FALSE)
    foreach(want IN LISTS ZARNO_ONLY)
      string(FIND "${rel}/" "${want}/" pos_a)
      string(FIND "${want}/" "${rel}/" pos_b)
      if(pos_a EQUAL 0 OR pos_b EQUAL 0)
        set(selected TRUE)
      endif()
    endforeach()
  endif()
  set(${out} ${selected} PARENT_SCOPE)
endfunction()

# Adds each listed folder that holds a CMakeLists.txt.
function(zarno_add_subdirectories)
  foreach(dir IN LISTS ARGN)
    zarno_folder_selected(${dir} selected)
    if(selected AND EXISTS ${PROJECT_SOURCE_DIR}/${dir}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${dir} ${CMAKE_BINARY_DIR}/${dir})
    endif()
  endforeach()
endfunction()

# Adds the folders below `parent` that hold a CMakeLists.txt, in name order; a folder without one is
# searched further down (tests/platform/db, tools/zdb).
function(zarno_add_children parent)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR}/${parent}
       ${PROJECT_SOURCE_DIR}/${parent}/*)
  list(SORT children)
  foreach(child IN LISTS children)
    set(rel ${parent}/${child})
    if(NOT IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${rel})
      continue()
    endif()
    zarno_folder_selected(${rel} selected)
    if(NOT selected)
      continue()
    endif()
    if(EXISTS ${PROJECT_SOURCE_DIR}/${rel}/CMakeLists.txt)
      add_subdirectory(${PROJECT_SOURCE_DIR}/${rel} ${CMAKE_BINARY_DIR}/${rel})
    else()
      zarno_add_children(${rel})
    endif()
  endforeach()
endfunction()

# zarno_add_test(NAME name SOURCES ... LIBS ... LABELS ... [GUI] [GTEST] [TIMEOUT s] [ENV k=v ...])
# One test program registered in CTest. GUI tests run on Qt's offscreen platform.
# GTEST links GoogleTest's main; otherwise the program brings its own main (Qt Test: QTEST_MAIN).
function(zarno_add_test)
  cmake_parse_arguments(T "GUI;GTEST" "NAME;TIMEOUT" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  set_target_properties(${T_NAME} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS})
  if(T_GTEST)
    target_link_libraries(${T_NAME} PRIVATE GTest::gtest GTest::gtest_main GTest::gmock)
  endif()
  target_compile_definitions(${T_NAME} PRIVATE
    ZARNO_SOURCE_DIR="${PROJECT_SOURCE_DIR}" ZARNO_BINARY_DIR="${CMAKE_BINARY_DIR}")
  add_test(NAME ${T_NAME} COMMAND ${T_NAME})
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  if(ZARNO_SANITIZE)
    # The sanitized Debug build runs several times slower than the release build.
    math(EXPR T_TIMEOUT "${T_TIMEOUT} * 4")
  endif()
  set(env "ZARNO_SOURCE_DIR=${PROJECT_SOURCE_DIR}" "ZARNO_BINARY_DIR=${CMAKE_BINARY_DIR}"
          "LC_ALL=C.UTF-8" ${T_ENV})
  if(T_GUI)
    list(APPEND env "QT_QPA_PLATFORM=offscreen" "QT_QPA_PLATFORMTHEME=" "XDG_CURRENT_DESKTOP=")
  endif()
  set_tests_properties(${T_NAME} PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    ENVIRONMENT "${env}")
endfunction()
