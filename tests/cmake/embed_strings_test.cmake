# The translation check of cmake/embed_strings.cmake, run on damaged copies of the shipped tables:
# each damage must stop the script with a message naming the language and the key (or byte),
# and the shipped tables must pass.
#   cmake -DSOURCE_DIR=<repository> -DWORK_DIR=<scratch folder> -P embed_strings_test.cmake
cmake_minimum_required(VERSION 3.21)

set(script ${SOURCE_DIR}/cmake/embed_strings.cmake)
set(keys_header ${SOURCE_DIR}/src/core/i18n/string_keys.h)
set(failures 0)

# Copies the shipped tables into a fresh folder, lets `edit` damage one of them, runs the script.
function(check_case label language edit expected)
  set(dir ${WORK_DIR}/${label})
  file(REMOVE_RECURSE ${dir})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB tables ${SOURCE_DIR}/assets/i18n/*.json)
  file(COPY ${tables} DESTINATION ${dir})
  if(edit)
    file(READ ${dir}/${language}.json content)
    cmake_language(CALL ${edit} content)
    file(WRITE ${dir}/${language}.json "${content}")
  endif()
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DIN_DIR=${dir} -DOUT=${dir}/out.cpp -DKEYS_HEADER=${keys_header}
            -P ${script}
    RESULT_VARIABLE result ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REGEX REPLACE "[ \n]+" " " errors "${errors}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0 OR NOT EXISTS ${dir}/out.cpp)
      message(SEND_ERROR "${label}: the shipped tables were refused: ${errors}")
    endif()
  elseif(result EQUAL 0)
    message(SEND_ERROR "${label}: the damaged table was accepted")
  elseif(NOT errors MATCHES "${expected}")
    message(SEND_ERROR "${label}: expected \"${expected}\", got: ${errors}")
  endif()
endfunction()

function(drop_cancel var)
  string(REGEX REPLACE "\"cancel\" *: *\"[^\"]*\" *," "" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(add_unknown_key var)
  string(REGEX REPLACE "^[ \n]*{" "{\"no_such_key\": \"x\"," text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(number_for_yes var)
  string(REGEX REPLACE "\"yes\" *: *\"[^\"]*\"" "\"yes\": 1" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()
function(latin1_byte var)
  # A byte 0xE9 alone, as a Latin-1 editor would save "é".
  string(ASCII 233 e)
  string(REPLACE "\"OUI\"" "\"O${e}\"" text "${${var}}")
  set(${var} "${text}" PARENT_SCOPE)
endfunction()

check_case(shipped_tables_pass en "" "")
check_case(missing_key fr drop_cancel "translation table fr .*key cancel is missing")
check_case(unknown_key it add_unknown_key "translation table it .*key no_such_key is not a key")
check_case(key_not_text en number_for_yes "translation table en .*key yes must be a text")
check_case(not_utf8 fr latin1_byte "translation table fr .*not valid UTF-8 at byte [0-9]+")
