list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AudioTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ClipLoader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MusicPlayer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Sound.cpp
)
# Where the sound synthesiser writes its clips (tools/sfx): ClipLoader reads them from there.
set_source_files_properties(${CMAKE_CURRENT_LIST_DIR}/ClipLoader.cpp PROPERTIES
  COMPILE_DEFINITIONS "WOBBLE_GENERATED_CONTENT_DIR=\"${WOBBLE_GENERATED_CONTENT_DIR}\"")
