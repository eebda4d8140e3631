list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/ATouch.cpp
  ${CMAKE_CURRENT_LIST_DIR}/InputTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/KeyboardControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TouchInput.cpp
)
