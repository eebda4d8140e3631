list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/EditorDocument.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorHistory.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorPlaytest.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EditorTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelCheckJob.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelEditor.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelValidator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PlayerLevelStore.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SolutionRecorder.cpp
)
