list(APPEND WOBBLE_GAME_SOURCES
  ${CMAKE_CURRENT_LIST_DIR}/CameraController.cpp
  ${CMAKE_CURRENT_LIST_DIR}/CustomCirclePhysics2D.cpp
  ${CMAKE_CURRENT_LIST_DIR}/HingeStone.cpp
  ${CMAKE_CURRENT_LIST_DIR}/PhysSound.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Portal.cpp
  ${CMAKE_CURRENT_LIST_DIR}/SpriteGravityAligner.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Water.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WaterDemo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldDemo.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WorldTypes.cpp
)
