list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/Bullet.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ButtonEffector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Button_Solve.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Cannon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Effector.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectorIcon.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectorPointer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectorSounds.cpp
  ${CMAKE_CURRENT_LIST_DIR}/EffectorsTypes.cpp
  ${CMAKE_CURRENT_LIST_DIR}/RotationHandle.cpp
)
