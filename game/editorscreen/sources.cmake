list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EditorDialog.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorOverlay.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorPreview.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorScreen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorScreenTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorTestRun.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorUi.cpp
  ${CMAKE_CURRENT_LIST_DIR}/MyLevelsScreen.cpp
)
