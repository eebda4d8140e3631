list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/AuthoringTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectorsSolve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/GradientChecker.cpp
  ${CMAKE_CURRENT_LIST_DIR}/LevelExamplesSwitcher.cpp
)
