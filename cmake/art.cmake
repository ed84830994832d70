# Art packs: each module's art source folder is packed by tools/artpack into one module file.
#
#   add_art_pack(NAME <module> FILE <file name> SOURCE <folder> [DESTINATION <folder>]
#                [PARAMS key=value ...])
#
# SOURCE is relative to the project root (or absolute). The pack is written to
# ${CMAKE_BINARY_DIR}/swfs/<file name> unless DESTINATION says otherwise, by the target
# art_pack_<module>, which the target art_packs (built by default) gathers. PARAMS fill the
# ${key} placeholders of the source, so one source can serve several modules.
add_custom_target(art_packs ALL)
set(GAME_SWFS_DIR ${CMAKE_BINARY_DIR}/swfs)
set(GAME_TEST_PACKS_DIR ${CMAKE_BINARY_DIR}/test_packs)

function(add_art_pack)
  cmake_parse_arguments(AP "" "NAME;FILE;SOURCE;DESTINATION" "PARAMS" ${ARGN})
  if(NOT AP_NAME OR NOT AP_FILE OR NOT AP_SOURCE)
    message(FATAL_ERROR "add_art_pack needs NAME, FILE and SOURCE")
  endif()
  if(IS_ABSOLUTE ${AP_SOURCE})
    set(source ${AP_SOURCE})
  else()
    set(source ${PROJECT_SOURCE_DIR}/${AP_SOURCE})
  endif()
  if(NOT EXISTS ${source}/library.json)
    message(FATAL_ERROR "add_art_pack(${AP_NAME}): ${source}/library.json does not exist")
  endif()
  if(NOT AP_DESTINATION)
    set(AP_DESTINATION ${GAME_SWFS_DIR})
  endif()
  set(output ${AP_DESTINATION}/${AP_FILE})
  set(param_args)
  foreach(p ${AP_PARAMS})
    list(APPEND param_args --param ${p})
  endforeach()
  file(GLOB_RECURSE inputs CONFIGURE_DEPENDS ${source}/*)
  add_custom_command(
    OUTPUT ${output}
    COMMAND $<TARGET_FILE:artpack> --source ${source} --output ${output} --name ${AP_FILE} ${param_args}
    DEPENDS artpack ${inputs}
    COMMENT "Packing art ${AP_NAME} into ${AP_FILE}"
    VERBATIM)
  add_custom_target(art_pack_${AP_NAME} DEPENDS ${output})
  add_dependencies(art_packs art_pack_${AP_NAME})
endfunction()

# The framework's shared art: loading screen, UI catalogue pictures and clips, shared sounds.
add_art_pack(NAME framework FILE framework.pack SOURCE art/framework)

# Packs the media tests read.
add_art_pack(NAME test_scene_1 FILE scene_1.pack SOURCE tests/runtime/media/fixtures/scene
             DESTINATION ${GAME_TEST_PACKS_DIR} PARAMS MODULE_ID=1 GREETING=你好)
add_art_pack(NAME test_scene_2 FILE scene_2.pack SOURCE tests/runtime/media/fixtures/scene
             DESTINATION ${GAME_TEST_PACKS_DIR} PARAMS MODULE_ID=2 GREETING=再见)

# One tune rendered as WAV and as Ogg Vorbis, for the sound decoders' tests.
set(_tune ${PROJECT_SOURCE_DIR}/tests/runtime/media/fixtures/tune.json)
foreach(kind wav ogg)
  add_custom_command(
    OUTPUT ${GAME_TEST_PACKS_DIR}/tune.${kind}
    COMMAND $<TARGET_FILE:artpack> --sound ${_tune} --output ${GAME_TEST_PACKS_DIR}/tune.${kind}
    DEPENDS artpack ${_tune}
    COMMENT "Rendering the test tune as ${kind}"
    VERBATIM)
endforeach()
add_custom_target(art_test_tune DEPENDS ${GAME_TEST_PACKS_DIR}/tune.wav ${GAME_TEST_PACKS_DIR}/tune.ogg)
add_dependencies(art_packs art_test_tune)

# Test programs that read packs get them built first, once every test program exists; the media
# tests find them through these definitions.
function(art_wire_tests)
  foreach(tests tests_runtime_media tests_framework tests_host)
    if(TARGET ${tests})
      add_dependencies(${tests} art_packs)
    endif()
  endforeach()
  if(TARGET tests_runtime_media)
    target_compile_definitions(tests_runtime_media PRIVATE GAME_TEST_PACKS_DIR="${GAME_TEST_PACKS_DIR}"
      ART_FIXTURES_DIR="${PROJECT_SOURCE_DIR}/tests/runtime/media/fixtures")
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL art_wire_tests)
